// Text from a signed-distance-field atlas: the face in vertex colour times _Color, an
// outline of _OutlineColor around it _OutlineWidth wide, the edge moved out by _FaceDilate
// (and by the bold weight each glyph carries in its normal's x). Widths are in the units
// of the field: 1 is the whole spread the atlas was baked with. Nothing is drawn outside
// _ClipRect (world x/y min, then max), which a scrolling list sets to its window.
#pragma queue 3000
#pragma blend alpha
#pragma zwrite off
#pragma cull off
#pragma property _Color color 1 1 1 1
#pragma property _MainTex texture black
#pragma property _OutlineColor color 0 0 0 1
#pragma property _OutlineWidth float 0
#pragma property _FaceDilate float 0
#pragma property _ClipRect vector -1e9 -1e9 1e9 1e9

#ifdef VERTEX
out vec4 color;
out vec2 uv;
out float weight;
out vec2 world;
void main() {
  color = quor_Color * _Color;
  uv = quor_Uv * _MainTex_ST.xy + _MainTex_ST.zw;
  weight = quor_Normal.x;
  vec4 w = quor_ObjectToWorld * vec4(quor_Position, 1.0);
  world = w.xy;
  gl_Position = quor_MatrixVP * w;
}
#endif

#ifdef FRAGMENT
in vec4 color;
in vec2 uv;
in float weight;
in vec2 world;
void main() {
  if (any(lessThan(world, _ClipRect.xy)) || any(greaterThan(world, _ClipRect.zw))) discard;
  float d = texture(_MainTex, uv).a;
  float soft = max(fwidth(d) * 0.75, 1e-4);
  float face = 0.5 - 0.5 * (_FaceDilate + weight);
  float outline = face - 0.5 * _OutlineWidth;
  float faceAlpha = smoothstep(face - soft, face + soft, d);
  float outlineAlpha = smoothstep(outline - soft, outline + soft, d);
  vec4 c = mix(_OutlineColor, color, _OutlineWidth > 0.0 ? faceAlpha : 1.0);
  float a = _OutlineWidth > 0.0 ? outlineAlpha : faceAlpha;
  quor_FragColor = vec4(c.rgb, c.a * a);
}
#endif
