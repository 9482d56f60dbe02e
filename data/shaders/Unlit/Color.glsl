// Vertex colour times _Color times _MainTex, without lighting.
#pragma property _Color color 1 1 1 1
#pragma property _MainTex texture white

#pragma include Include/Unlit
