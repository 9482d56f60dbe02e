// A see-through picture tinted by _TintColor, doubled so that a tint of 0.5 shows the
// picture as it is; its alpha fades the picture out.
#pragma queue 3000
#pragma blend alpha
#pragma zwrite off
#pragma cull off
#pragma property _TintColor color 0.5 0.5 0.5 0.5
#pragma property _MainTex texture white

#define _Color (_TintColor * 2.0)
#pragma include Include/Unlit
