// The unlit pass: vertex colour times _Color times _MainTex; needs those two properties.
#ifdef VERTEX
out vec4 color;
out vec2 uv;
void main() {
  color = quor_Color * _Color;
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
