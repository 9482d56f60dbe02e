/*
 * Checks the easing curves of Tween, each called as ease(t, b, c, d): time, start value, change
 * and duration. A table of names and function pointers lets two tests sweep the curves for shared
 * rules, the end points and the midpoint. Curves that break a shared rule are left out there by
 * name, and the elastic starts have a test of their own. Golden values then pin the shapes between
 * those points, and a last test demands exact ends from the exponential curves.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/Tween.h"

namespace {

using Ease = float (*)(float, float, float, float);

struct Family {
  const char* name;
  Ease ease;
};

// One argument gives both the label and the function, so a failure message can't name the wrong
// curve.
#define EASE(f) {#f, Tween::f}
const Family families[] = {
    EASE(Linear),
    EASE(QuadEaseIn),    EASE(QuadEaseOut),    EASE(QuadEaseInOut),    EASE(QuadEaseOutIn),
    EASE(CubicEaseIn),   EASE(CubicEaseOut),   EASE(CubicEaseInOut),   EASE(CubicEaseOutIn),
    EASE(QuartEaseIn),   EASE(QuartEaseOut),   EASE(QuartEaseInOut),   EASE(QuartEaseOutIn),
    EASE(QuintEaseIn),   EASE(QuintEaseOut),   EASE(QuintEaseInOut),   EASE(QuintEaseOutIn),
    EASE(SineEaseIn),    EASE(SineEaseOut),    EASE(SineEaseInOut),    EASE(SineEaseOutIn),
    EASE(ExpoEaseIn),    EASE(ExpoEaseOut),    EASE(ExpoEaseInOut),    EASE(ExpoEaseOutIn),
    EASE(CircEaseIn),    EASE(CircEaseOut),    EASE(CircEaseInOut),    EASE(CircEaseOutIn),
    EASE(ElasticEaseIn), EASE(ElasticEaseOut), EASE(ElasticEaseInOut), EASE(ElasticEaseOutIn),
    EASE(BounceEaseIn),  EASE(BounceEaseOut),  EASE(BounceEaseInOut),  EASE(BounceEaseOutIn),
    EASE(BackEaseIn),    EASE(BackEaseOut),    EASE(BackEaseInOut),    EASE(BackEaseOutIn),
};
#undef EASE

// None of the three is 0 or 1, so a curve that mixes up its arguments or forgets to divide by d
// shows up. The end value is 5.
constexpr float b = 2.0f, c = 3.0f, d = 1.5f;

bool StartsElsewhere(const std::string& name) { return name == "ElasticEaseIn" || name == "ElasticEaseInOut"; }

TEST(TweenTest, EveryEaseRunsFromStartToEnd) {
  // One linear curve plus ten families of four. A curve added to the table needs this count
  // raised.
  ASSERT_EQ(std::size(families), 41u);
  for (const auto& f : families) {
    if (!StartsElsewhere(f.name)) {
      EXPECT_NEAR(f.ease(0, b, c, d), b, 1e-5f) << f.name;
    }
    EXPECT_NEAR(f.ease(d, b, c, d), b + c, 1e-5f) << f.name;
  }
}

TEST(TweenTest, ElasticInStartsJustOffItsStart) {
  // 3 / 2048 is about 0.0015, far beyond the 1e-5 that the sweep allows, hence StartsElsewhere.
  EXPECT_NEAR(Tween::ElasticEaseIn(0, b, c, d), b - c / 2048, 1e-6f);
  EXPECT_NEAR(Tween::ElasticEaseInOut(0, b, c, d), b + 0.0000848f * c, 1e-6f);
}

TEST(TweenTest, InOutAndOutInPassTheMidpoint) {
  for (const auto& f : families) {
    const std::string name = f.name;
    // Elastic's second half starts just off its start value, like ElasticEaseIn.
    if (name == "ElasticEaseOutIn") continue;
    // Plain In and Out curves are elsewhere at half time: QuadEaseIn has covered a quarter of the
    // change. Here the value must be 2 + 3 / 2 = 3.5.
    if (name.ends_with("InOut") || name.ends_with("OutIn") || name == "Linear") {
      EXPECT_NEAR(f.ease(d / 2, b, c, d), b + c / 2, 1e-5f) << f.name;
    }
  }
}

TEST(TweenTest, GoldenValues) {
  struct Case {
    const char* what;
    float got;
    float expected;
  };
  // With b = 0 and c = d = 1 the result is the bare curve: CubicEaseOut at 0.25 is 1 - 0.75^3 =
  // 0.578125. Back and elastic values may leave the range 0 to 1.
  const Case cases[] = {
      {"CubicEaseInOut half", Tween::CubicEaseInOut(0.5f, 0, 1, 1), 0.5f},
      {"QuadEaseIn half", Tween::QuadEaseIn(0.5f, 0, 1, 1), 0.25f},
      {"QuadEaseOut half", Tween::QuadEaseOut(0.5f, 0, 1, 1), 0.75f},
      {"CubicEaseOut quarter", Tween::CubicEaseOut(0.25f, 0, 1, 1), 0.578125f},
      {"CircEaseInOut quarter", Tween::CircEaseInOut(0.25f, 0, 1, 1), 0.0669873f},
      {"SineEaseIn half", Tween::SineEaseIn(0.5f, 0, 1, 1), 0.29289323f},
      {"ExpoEaseIn half", Tween::ExpoEaseIn(0.5f, 0, 1, 1), 0.03125f},
      {"BounceEaseOut at 1", Tween::BounceEaseOut(1, 0, 1, 1), 1.0f},
      {"BounceEaseOut half", Tween::BounceEaseOut(0.5f, 0, 1, 1), 0.765625f},
      {"BounceEaseOut 0.8", Tween::BounceEaseOut(0.8f, 0, 1, 1), 0.94f},
      {"BounceEaseOut 0.95", Tween::BounceEaseOut(0.95f, 0, 1, 1), 0.98453125f},
      {"BackEaseIn half", Tween::BackEaseIn(0.5f, 0, 1, 1), -0.0876975f},
      {"BackEaseOut half", Tween::BackEaseOut(0.5f, 0, 1, 1), 1.0876975f},
      {"BackEaseInOut quarter", Tween::BackEaseInOut(0.25f, 0, 1, 1), -0.0996818f},
      {"ElasticEaseOut half", Tween::ElasticEaseOut(0.5f, 0, 1, 1), 1.015625f},
      {"ElasticEaseIn half", Tween::ElasticEaseIn(0.5f, 0, 1, 1), -0.015625f},
      {"QuartEaseOutIn quarter", Tween::QuartEaseOutIn(0.25f, 0, 1, 1), 0.46875f},
      {"QuintEaseInOut quarter", Tween::QuintEaseInOut(0.25f, 0, 1, 1), 0.015625f},
  };
  for (const auto& k : cases) EXPECT_NEAR(k.got, k.expected, 1e-6f) << k.what;
}

TEST(TweenTest, ExpoIsExactAtItsEnds) {
  // EXPECT_EQ leaves no tolerance. The usual curve 2^(10(t/d - 1)) is still 1/1024 at t = 0, which
  // would miss the start by about 0.0007.
  EXPECT_EQ(Tween::ExpoEaseIn(0, 0.1f, 0.7f, 0.3f), 0.1f);
  EXPECT_EQ(Tween::ExpoEaseOut(0.3f, 0.1f, 0.7f, 0.3f), 0.1f + 0.7f);
  EXPECT_EQ(Tween::ExpoEaseInOut(0, 0.1f, 0.7f, 0.3f), 0.1f);
  EXPECT_EQ(Tween::ExpoEaseInOut(0.3f, 0.1f, 0.7f, 0.3f), 0.1f + 0.7f);
}

}  // namespace
