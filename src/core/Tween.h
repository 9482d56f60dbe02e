/*
 * Offers stateless easing curves that share one signature, so a caller can swap one for another or
 * pass it as a plain function pointer. Apart from Linear they come in families of four: In, Out,
 * InOut and OutIn. Only the ratio of t to d matters, so both may be in seconds, or t may be a
 * fraction with d set to 1, as Splash does.
 */
#pragma once

// Easing equations in single precision. Each takes the elapsed time t, the start value b,
// the change c (end minus start) and the duration d, and returns the eased value. Times
// outside [0, d] are not clamped: callers clamp where they need to.
class Tween {
 public:
  // Linear(0.5, 10, 20, 2) is 15; at t = 3 it runs on to 40. d must not be 0, since the curves
  // divide by it.
  static float Linear(float t, float b, float c, float d);

  // A quarter of the way through, with b 0 and c 1, the four give 0.0625, 0.4375, 0.125 and 0.375.
  static float QuadEaseIn(float t, float b, float c, float d);
  static float QuadEaseOut(float t, float b, float c, float d);
  static float QuadEaseInOut(float t, float b, float c, float d);
  static float QuadEaseOutIn(float t, float b, float c, float d);

  static float CubicEaseIn(float t, float b, float c, float d);
  static float CubicEaseOut(float t, float b, float c, float d);
  static float CubicEaseInOut(float t, float b, float c, float d);
  static float CubicEaseOutIn(float t, float b, float c, float d);

  static float QuartEaseIn(float t, float b, float c, float d);
  static float QuartEaseOut(float t, float b, float c, float d);
  static float QuartEaseInOut(float t, float b, float c, float d);
  static float QuartEaseOutIn(float t, float b, float c, float d);

  static float QuintEaseIn(float t, float b, float c, float d);
  static float QuintEaseOut(float t, float b, float c, float d);
  static float QuintEaseInOut(float t, float b, float c, float d);
  static float QuintEaseOutIn(float t, float b, float c, float d);

  static float SineEaseIn(float t, float b, float c, float d);
  static float SineEaseOut(float t, float b, float c, float d);
  static float SineEaseInOut(float t, float b, float c, float d);
  static float SineEaseOutIn(float t, float b, float c, float d);

  static float ExpoEaseIn(float t, float b, float c, float d);
  static float ExpoEaseOut(float t, float b, float c, float d);
  static float ExpoEaseInOut(float t, float b, float c, float d);
  static float ExpoEaseOutIn(float t, float b, float c, float d);

  // Keep t within [0, d]: outside it these can return NaN.
  static float CircEaseIn(float t, float b, float c, float d);
  static float CircEaseOut(float t, float b, float c, float d);
  static float CircEaseInOut(float t, float b, float c, float d);
  static float CircEaseOutIn(float t, float b, float c, float d);

  // Swings past the start or end value on the way, so the result must be allowed to leave that
  // range.
  static float ElasticEaseIn(float t, float b, float c, float d);
  static float ElasticEaseOut(float t, float b, float c, float d);
  static float ElasticEaseInOut(float t, float b, float c, float d);
  static float ElasticEaseOutIn(float t, float b, float c, float d);

  // Stays between the start and end values while t is within [0, d].
  static float BounceEaseIn(float t, float b, float c, float d);
  static float BounceEaseOut(float t, float b, float c, float d);
  static float BounceEaseInOut(float t, float b, float c, float d);
  static float BounceEaseOutIn(float t, float b, float c, float d);

  static float BackEaseIn(float t, float b, float c, float d);
  static float BackEaseOut(float t, float b, float c, float d);
  static float BackEaseInOut(float t, float b, float c, float d);
  static float BackEaseOutIn(float t, float b, float c, float d);
};
