/*
 * Checks how a chooser under a world generator turns noise at its x position into one visible
 * child. The first test calls the choice directly with fixed noise. The others run frames and read
 * back which option is active, so they also cover when a new choice is made.
 */
#include <gtest/gtest.h>

#include "support/EngineTest.h"
#include "world/Chooser.h"
#include "world/WorldGenerator.h"
#include "core/Game.h"
#include "world/WorldCustomizer.h"
#include "world/WorldTestSupport.h"

namespace quor::testing::world {
namespace {

class ChooserTest : public EngineTest {
 protected:
  // A chooser with `options` children under a world driver (or not).
  Chooser* Make(int options, bool underWorld) {
    // A fresh parent for every call keeps two choosers in one test apart. The children exist
    // before the Chooser is added.
    Object* parent = Object::Create("Parent");
    if (underWorld) parent->AddComponent<WorldGenerator>();
    Object* o = Object::Create("Chooser", &parent->GetTransform());
    for (int i = 0; i < options; ++i) Object::Create("Option" + std::to_string(i), &o->GetTransform());
    return o->AddComponent<Chooser>();
  }
  // Answers the index of the one active option, -1 when none is active and -2 when several are, so
  // comparing with an index also proves that the others are hidden.
  static int Shown(const Chooser& c) {
    int shown = -1;
    for (size_t i = 0; i < c.Options.size(); ++i) {
      if (c.Options[i]->ActiveSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
    }
    return shown;
  }
};

TEST_F(ChooserTest, RoundsTheFoldedNoiseHalvesToEven) {
  Chooser* c = Make(4, true);
  Frames(1);
  // The expected values fit the noise, plus 1 if negative, times the 4 options: -0.625 gives 0.375
  // * 4 = 1.5, rounded to 2, while -0.875 gives 0.5, rounded to 0. At -0.05 the product 3.8 would
  // round to 4, and the last option, 3, is expected.
  const struct {
    double noise;
    int option;
  } cases[] = {{-1.0, 0}, {-0.875, 0}, {-0.625, 2}, {-0.5, 2}, {-0.3, 3}, {-0.05, 3}, {0.1, 0}, {0.374, 1}};
  for (const auto& k : cases) {
    c->Noise = std::make_unique<FunctionNoise>([v = k.noise](double) { return v; });
    EXPECT_EQ(c->Choose(5.0), k.option) << k.noise;
  }
}

TEST_F(ChooserTest, ShowsExactlyTheChosenOptionAndKeepsItWhileItStays) {
  Chooser* c = Make(3, true);
  // With 3 options, -1.0 picks option 0 and -0.5 gives 0.5 * 3 = 1.5, rounded to 2.
  c->Noise = std::make_unique<FunctionNoise>([](double x) { return x > 0.0 ? -0.5 : -1.0; });
  c->GetTransform().SetPosition({-10, 0, 0});
  Frames(1);
  EXPECT_EQ(Shown(*c), 0);
  // Unchanged x: no new choice, even when the look was changed meanwhile.
  c->Options[1]->SetActive(true);
  Frames(1);
  EXPECT_TRUE(c->Options[1]->ActiveSelf());
  c->GetTransform().SetPosition({10, 0, 0});
  Frames(1);
  EXPECT_EQ(Shown(*c), 2);
}

TEST_F(ChooserTest, ASingleOptionIsAlwaysShownAndATemplateShowsNone) {
  Chooser* single = Make(1, true);
  Chooser* outside = Make(2, false);
  Frames(2);
  EXPECT_EQ(Shown(*single), 0);
  EXPECT_EQ(Shown(*outside), -1);
}

}  // namespace
}  // namespace quor::testing::world
