// Vertex colour times _Color, lit by the directional light (diffuse) and the ambient light.
#pragma property _Color color 1 1 1 1
#pragma property _MainTex texture white

#ifdef VERTEX
out vec4 color;
out vec3 normal;
out vec2 uv;
void main() {
  color = quor_Color * _Color;
  normal = quor_NormalToWorld * quor_Normal;
  uv = quor_Uv * _MainTex_ST.xy + _MainTex_ST.zw;
  gl_Position = quor_MatrixVP * quor_ObjectToWorld * vec4(quor_Position, 1.0);
}
#endif

#ifdef FRAGMENT
in vec4 color;
in vec3 normal;
in vec2 uv;
void main() {
  float diffuse = max(dot(normalize(normal), quor_LightDirection), 0.0);
  vec3 light = quor_AmbientColor.rgb + quor_LightColor.rgb * diffuse;
  vec4 albedo = color * texture(_MainTex, uv);
  quor_FragColor = vec4(albedo.rgb * light, albedo.a);
}
#endif
