// A see-through picture tinted by _TintColor, doubled so that a tint of 0.5 shows the
// picture as it is; its alpha fades the picture out.
#pragma queue 3000
#pragma blend alpha
#pragma zwrite off
#pragma cull off
#pragma property _TintColor color 0.5 0.5 0.5 0.5
#pragma property _MainTex texture white

#ifdef VERTEX
out vec4 color;
out vec2 uv;
void main() {
  color = quor_Color * _TintColor * 2.0;
  uv = quor_Uv * _MainTex_ST.xy + _MainTex_ST.zw;
  gl_Position = quor_MatrixVP * quor_ObjectToWorld * vec4(quor_Position, 1.0);
}
#endif

#ifdef FRAGMENT
in vec4 color;
in vec2 uv;
void main() {
  quor_FragColor = color * texture(_MainTex, uv);
}
#endif
