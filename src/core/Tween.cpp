/*
 * Evaluates easing curves as pure functions: nothing is kept between calls, so they may come in
 * any order and at any time step. The formulas turn t into a fraction of d, or of d / 2 where the
 * curve has two branches, work out the share of c covered so far and add b. The OutIn forms are
 * joined from their own family's Out and In by one helper, and the bounce curves all derive from
 * BounceEaseOut, so changing one of those changes the curves built on it.
 */
#include "core/Tween.h"

#include <cmath>

namespace {

constexpr float HalfPi = 1.5707964f;
constexpr float TwoPi = 6.2831855f;
constexpr float BackOvershoot = 1.70158f;
// The in-out form gives each half only c / 2, so a plain 1.70158 would pull back by about 5% of c.
// The larger factor, about 2.595, brings that to about 10%, as in BackEaseIn.
constexpr float BackOvershootInOut = BackOvershoot * 1.525f;

// The engine's float maths: computed in double, rounded to float.
float Sin(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }
float Cos(float x) { return static_cast<float>(std::cos(static_cast<double>(x))); }
float Sqrt(float x) { return static_cast<float>(std::sqrt(static_cast<double>(x))); }
float Pow2(float x) { return static_cast<float>(std::pow(2.0, static_cast<double>(x))); }

using Ease = float (*)(float, float, float, float);

// The first half eases out to the midpoint value, the second eases in from it.
float OutIn(Ease out, Ease in, float t, float b, float c, float d) {
  // Time is doubled so that each half plays a whole curve of length d over half the change. With
  // the quad pair and b 0, c 10, d 2, t = 0.5 gives out(1, 0, 5, 2) = 3.75, and t = 1 gives in(0,
  // 5, 5, 2) = 5, so the halves meet.
  if (t < d / 2) return out(t * 2, b, c / 2, d);
  return in(t * 2 - d, b + c / 2, c / 2, d);
}

}  // namespace

float Tween::Linear(float t, float b, float c, float d) { return c * t / d + b; }

float Tween::QuadEaseIn(float t, float b, float c, float d) {
  const float u = t / d;
  return c * u * u + b;
}
float Tween::QuadEaseOut(float t, float b, float c, float d) {
  const float u = t / d;
  return -c * u * (u - 2) + b;
}
float Tween::QuadEaseInOut(float t, float b, float c, float d) {
  const float v = t / (d / 2);
  if (v < 1) return c / 2 * v * v + b;
  // Shifted by 1, not by 2 as in the higher powers, because this branch uses the w * (w - 2) form.
  // With b 0, c 10, d 2 and t 1.5, w is 0.5 and the result 8.75.
  const float w = v - 1;
  return -c / 2 * (w * (w - 2) - 1) + b;
}
float Tween::QuadEaseOutIn(float t, float b, float c, float d) { return OutIn(QuadEaseOut, QuadEaseIn, t, b, c, d); }

float Tween::CubicEaseIn(float t, float b, float c, float d) {
  const float u = t / d;
  return c * u * u * u + b;
}
float Tween::CubicEaseOut(float t, float b, float c, float d) {
  // w runs from -1 to 0, so the cube plus 1 climbs from 0 to 1 and flattens at the end.
  const float w = t / d - 1;
  return c * (w * w * w + 1) + b;
}
float Tween::CubicEaseInOut(float t, float b, float c, float d) {
  const float v = t / (d / 2);
  if (v < 1) return c / 2 * v * v * v + b;
  const float w = v - 2;
  return c / 2 * (w * w * w + 2) + b;
}
float Tween::CubicEaseOutIn(float t, float b, float c, float d) {
  return OutIn(CubicEaseOut, CubicEaseIn, t, b, c, d);
}

float Tween::QuartEaseIn(float t, float b, float c, float d) {
  const float u = t / d;
  return c * u * u * u * u + b;
}
float Tween::QuartEaseOut(float t, float b, float c, float d) {
  const float w = t / d - 1;
  // An even power loses the sign of w, so the curve is negated here, where the cubic and quintic
  // forms add 1.
  return -c * (w * w * w * w - 1) + b;
}
float Tween::QuartEaseInOut(float t, float b, float c, float d) {
  const float v = t / (d / 2);
  if (v < 1) return c / 2 * v * v * v * v + b;
  const float w = v - 2;
  return -c / 2 * (w * w * w * w - 2) + b;
}
float Tween::QuartEaseOutIn(float t, float b, float c, float d) {
  return OutIn(QuartEaseOut, QuartEaseIn, t, b, c, d);
}

float Tween::QuintEaseIn(float t, float b, float c, float d) {
  const float u = t / d;
  return c * u * u * u * u * u + b;
}
float Tween::QuintEaseOut(float t, float b, float c, float d) {
  const float w = t / d - 1;
  return c * (w * w * w * w * w + 1) + b;
}
float Tween::QuintEaseInOut(float t, float b, float c, float d) {
  const float v = t / (d / 2);
  if (v < 1) return c / 2 * v * v * v * v * v + b;
  const float w = v - 2;
  return c / 2 * (w * w * w * w * w + 2) + b;
}
float Tween::QuintEaseOutIn(float t, float b, float c, float d) {
  return OutIn(QuintEaseOut, QuintEaseIn, t, b, c, d);
}

float Tween::SineEaseIn(float t, float b, float c, float d) { return -c * Cos(t / d * HalfPi) + c + b; }
float Tween::SineEaseOut(float t, float b, float c, float d) { return c * Sin(t / d * HalfPi) + b; }
float Tween::SineEaseInOut(float t, float b, float c, float d) {
  // A sine quarter for the first half and a cosine quarter for the second.
  const float v = t / (d / 2);
  if (v < 1) return c / 2 * Sin(v * HalfPi) + b;
  return -c / 2 * (Cos((v - 1) * HalfPi) - 2) + b;
}
float Tween::SineEaseOutIn(float t, float b, float c, float d) { return OutIn(SineEaseOut, SineEaseIn, t, b, c, d); }

float Tween::ExpoEaseIn(float t, float b, float c, float d) {
  // The power never reaches zero: at t = 0 it would still add c / 1024, so the start is returned
  // exactly. ExpoEaseOut does the same for its end, and ExpoEaseInOut for both.
  if (t == 0) return b;
  return c * Pow2(10 * (t / d - 1)) + b;
}
float Tween::ExpoEaseOut(float t, float b, float c, float d) {
  if (t == d) return b + c;
  return c * (-Pow2(-10 * (t / d)) + 1) + b;
}
float Tween::ExpoEaseInOut(float t, float b, float c, float d) {
  if (t == 0) return b;
  if (t == d) return b + c;
  const float v = t / (d / 2);
  if (v < 1) return c / 2 * Pow2(10 * (v - 1)) + b;
  return c / 2 * (-Pow2(-10 * (v - 1)) + 2) + b;
}
float Tween::ExpoEaseOutIn(float t, float b, float c, float d) { return OutIn(ExpoEaseOut, ExpoEaseIn, t, b, c, d); }

float Tween::CircEaseIn(float t, float b, float c, float d) {
  const float u = t / d;
  // Past t = d the root's argument turns negative and the result is NaN, so here an overrun breaks
  // the value instead of merely extending the curve.
  return -c * (Sqrt(1 - u * u) - 1) + b;
}
float Tween::CircEaseOut(float t, float b, float c, float d) {
  const float w = t / d - 1;
  return c * Sqrt(1 - w * w) + b;
}
float Tween::CircEaseInOut(float t, float b, float c, float d) {
  const float v = t / (d / 2);
  if (v < 1) return -c / 2 * (Sqrt(1 - v * v) - 1) + b;
  const float w = v - 2;
  return c / 2 * (Sqrt(1 - w * w) + 1) + b;
}
float Tween::CircEaseOutIn(float t, float b, float c, float d) { return OutIn(CircEaseOut, CircEaseIn, t, b, c, d); }

float Tween::ElasticEaseIn(float t, float b, float c, float d) {
  const float u = t / d;
  // The end is returned exactly, without rounding from the sine. ElasticEaseOut needs this more:
  // its wave still has an amplitude of c / 1024 there.
  if (u == 1) return b + c;
  const float p = d * 0.3f;
  // A quarter period of shift puts the sine at -1 when w is 0, which makes the formula arrive at b
  // + c.
  const float s = p / 4;
  const float w = u - 1;
  return -(c * Pow2(10 * w) * Sin((w * d - s) * TwoPi / p)) + b;
}
float Tween::ElasticEaseOut(float t, float b, float c, float d) {
  const float u = t / d;
  if (u == 1) return b + c;
  const float p = d * 0.3f;
  const float s = p / 4;
  return c * Pow2(-10 * u) * Sin((u * d - s) * TwoPi / p) + c + b;
}
float Tween::ElasticEaseInOut(float t, float b, float c, float d) {
  const float v = t / (d / 2);
  if (v == 2) return b + c;
  const float p = d * (0.3f * 1.5f);
  const float s = p / 4;
  const float w = v - 1;
  if (v < 1) return -0.5f * (c * Pow2(10 * w) * Sin((w * d - s) * TwoPi / p)) + b;
  return c * Pow2(-10 * w) * Sin((w * d - s) * TwoPi / p) * 0.5f + c + b;
}
float Tween::ElasticEaseOutIn(float t, float b, float c, float d) {
  return OutIn(ElasticEaseOut, ElasticEaseIn, t, b, c, d);
}

float Tween::BounceEaseOut(float t, float b, float c, float d) {
  const float u = t / d;
  constexpr float k = 7.5625f;
  // Four parabolas of the same steepness, each touching 1 where it meets the next, so there are no
  // jumps. The later ones are centred between their borders and dip to 0.75, 0.9375 and 0.984375.
  // For u = 0.5, w is about -0.0455 and the share is 0.015625 + 0.75 = 0.765625.
  if (u < 1 / 2.75f) return c * (k * u * u) + b;
  if (u < 2 / 2.75f) {
    const float w = u - 1.5f / 2.75f;
    return c * (k * w * w + 0.75f) + b;
  }
  if (u < 2.5f / 2.75f) {
    const float w = u - 2.25f / 2.75f;
    return c * (k * w * w + 0.9375f) + b;
  }
  const float w = u - 2.625f / 2.75f;
  return c * (k * w * w + 0.984375f) + b;
}
// The out curve played backwards and upside down. It is asked for with start 0 so that b is added
// only once.
float Tween::BounceEaseIn(float t, float b, float c, float d) { return c - BounceEaseOut(d - t, 0, c, d) + b; }
float Tween::BounceEaseInOut(float t, float b, float c, float d) {
  if (t < d / 2) return BounceEaseIn(t * 2, 0, c, d) * 0.5f + b;
  return BounceEaseOut(t * 2 - d, 0, c, d) * 0.5f + c * 0.5f + b;
}
float Tween::BounceEaseOutIn(float t, float b, float c, float d) {
  return OutIn(BounceEaseOut, BounceEaseIn, t, b, c, d);
}

float Tween::BackEaseIn(float t, float b, float c, float d) {
  const float u = t / d;
  // The bracket is negative while u is below about 0.63, so the value first moves away from the
  // target, by up to about 10% of c. BackEaseOut mirrors this and overshoots the end by as much.
  return c * u * u * ((BackOvershoot + 1) * u - BackOvershoot) + b;
}
float Tween::BackEaseOut(float t, float b, float c, float d) {
  const float w = t / d - 1;
  return c * (w * w * ((BackOvershoot + 1) * w + BackOvershoot) + 1) + b;
}
float Tween::BackEaseInOut(float t, float b, float c, float d) {
  constexpr float s = BackOvershootInOut;
  const float v = t / (d / 2);
  if (v < 1) return c / 2 * (v * v * ((s + 1) * v - s)) + b;
  const float w = v - 2;
  return c / 2 * (w * w * ((s + 1) * w + s) + 2) + b;
}
float Tween::BackEaseOutIn(float t, float b, float c, float d) { return OutIn(BackEaseOut, BackEaseIn, t, b, c, d); }
