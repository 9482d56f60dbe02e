// A see-through picture: _MainTex times vertex colour times _Color, blended over what
// is behind, seen from both sides, and only inside _ClipRect (world x/y min, then max),
// which a scrolling list sets to its window.
#pragma queue 3000
#pragma blend alpha
#pragma zwrite off
#pragma cull off
#pragma property _Color color 1 1 1 1
#pragma property _MainTex texture white
#pragma property _ClipRect vector -1e9 -1e9 1e9 1e9

#ifdef VERTEX
out vec4 color;
out vec2 uv;
out vec2 world;
void main() {
  color = quor_Color * _Color;
  uv = quor_Uv * _MainTex_ST.xy + _MainTex_ST.zw;
  vec4 w = quor_ObjectToWorld * vec4(quor_Position, 1.0);
  world = w.xy;
  gl_Position = quor_MatrixVP * w;
}
#endif

#ifdef FRAGMENT
in vec4 color;
in vec2 uv;
in vec2 world;
void main() {
  if (any(lessThan(world, _ClipRect.xy)) || any(greaterThan(world, _ClipRect.zw))) discard;
  quor_FragColor = color * texture(_MainTex, uv);
}
#endif
