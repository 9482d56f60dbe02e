// Toon lighting for the world: the light steps through a ramp (_LightRamp, by N.L), the
// colour is _Color times the palette (_MainTex), and far things fade into the sky's
// horizon colour (_FogDepthTexture). Meshes without UVs (the terrain, keyword NO_UVS) pick
// their palette colour by height and steepness instead; _MainTex_ST moves them to another
// region of the palette.
#pragma property _Color color 1 1 1 1
#pragma property _MainTex texture white
#pragma property _LightRamp texture white
#pragma property _FogDepthTexture texture white
#pragma property _FloorReference vector 0 0 0 0

#ifdef VERTEX
out vec4 color;
out vec3 normal;
out vec3 worldPosition;
out vec2 uv;
void main() {
  vec4 world = quor_ObjectToWorld * vec4(quor_Position, 1.0);
  worldPosition = world.xyz;
  color = quor_Color * _Color;
  normal = quor_NormalToWorld * quor_Normal;
  uv = quor_Uv * _MainTex_ST.xy + _MainTex_ST.zw;
  gl_Position = quor_MatrixVP * world;
}
#endif

#ifdef FRAGMENT
in vec4 color;
in vec3 normal;
in vec3 worldPosition;
in vec2 uv;
void main() {
  vec3 n = normalize(normal);
#ifdef NO_UVS
  vec2 band = vec2(clamp(worldPosition.y / 20.0, 0.0, 1.0) * 0.9, clamp(1.0 - n.y, 0.0, 1.0));
  vec2 at = clamp(band * _MainTex_ST.xy + _MainTex_ST.zw, 0.0, 1.0);
#else
  vec2 at = uv;
#endif
  vec4 albedo = color * texture(_MainTex, at);
  float facing = dot(n, quor_LightDirection) * 0.5 + 0.5;
  vec3 ramp = texture(_LightRamp, vec2(facing, 0.5)).rgb;
  vec3 lit = albedo.rgb * (quor_AmbientColor.rgb + quor_LightColor.rgb * ramp);
  float distance = length(worldPosition - quor_CameraPosition);
  float fog = clamp((distance - 80.0) / 420.0, 0.0, 0.7);
  vec3 horizon = texture(_FogDepthTexture, vec2(0.5, 0.15)).rgb;
  quor_FragColor = vec4(mix(lit, horizon, fog), albedo.a);
}
#endif
