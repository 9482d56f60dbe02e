// A see-through picture: _MainTex times vertex colour times _Color, blended over what
// is behind, seen from both sides.
#pragma queue 3000
#pragma blend alpha
#pragma zwrite off
#pragma cull off
#pragma property _Color color 1 1 1 1
#pragma property _MainTex texture white

#pragma include Include/Unlit
