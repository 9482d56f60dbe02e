// The selfie's composed picture, drawn over the whole target by a unit quad whatever the
// camera: _Tex1 fills it, and with _Inset on, _Tex2 (the second camera's view) sits in the
// lower right corner inside a white border.
#pragma property _Tex1 texture black
#pragma property _Tex2 texture black
#pragma property _Inset float 0

#ifdef VERTEX
out vec2 uv;
void main() {
  uv = quor_Position.xy + 0.5;
  gl_Position = vec4(quor_Position.xy * 2.0, 0.0, 1.0);
}
#endif

#ifdef FRAGMENT
in vec2 uv;
const vec4 insetRect = vec4(0.74, 0.05, 0.97, 0.28);
const float border = 0.006;
void main() {
  vec4 color = texture(_Tex1, uv);
  if (_Inset > 0.5) {
    vec2 lo = insetRect.xy, hi = insetRect.zw;
    if (all(greaterThanEqual(uv, lo - border)) && all(lessThanEqual(uv, hi + border))) color = vec4(1.0);
    if (all(greaterThanEqual(uv, lo)) && all(lessThanEqual(uv, hi))) color = texture(_Tex2, (uv - lo) / (hi - lo));
  }
  quor_FragColor = vec4(color.rgb, 1.0);
}
#endif
