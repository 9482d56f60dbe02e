/*
 * Checks that coins and floats are laid out along the autopilot's planned flight, that the layout
 * holds still from frame to frame, and that the world's own generators are off for as long as the
 * positioner exists. The fixture supplies generators, templates and a pilot; the test then makes
 * the plan by hand, runs frames so that the positioner picks it up, and compares the positions of
 * the active objects in its caches.
 */
#include <gtest/gtest.h>

#include "flight/AutoLander2.h"
#include "flight/FloatCoinPositioner.h"
#include "platform/physics/SphereCollider.h"
#include "support/LanderTestRig.h"
#include "world/CoinGenerator.h"
#include "world/FloatGenerator.h"

namespace quor::testing::lander {

// The positioner beside a planning autopilot on the rig's lander, with coin and float
// generators and templates of its own.
class FloatCoinPositionerTest : public LanderTest {
 protected:
  void SetUp() override {
    LanderTest::SetUp();
    coinGenerator = Object::Create("Coins")->AddComponent<CoinGenerator>();
    floatGenerator = Object::Create("Floats")->AddComponent<FloatGenerator>();
    game->DefaultCoin = Template("CoinShape", 0.3f);
    game->DefaultFloat = Template("FloatShape", 0.6f);
    pilot = lander->GetObject().AddComponent<AutoLander2>();
    // The pilot stays disabled and serves only as the holder of a plan, which the test makes by
    // calling Optimize itself.
    pilot->SetEnabled(false);
    pilot->Launch = false;
    pilot->MaxSteps = 10;
    Frames(1);
  }
  Object* Template(const char* name, float radius) {
    Object* o = Object::Create(name);
    o->AddComponent<SphereCollider>()->SetRadius(radius);
    o->SetActive(false);
    return o;
  }
  // Skips empty references and hidden objects and keeps the order of the cache, so two results can
  // be compared exactly.
  static std::vector<glm::vec3> Shown(const std::vector<Ref<Object>>& cache) {
    std::vector<glm::vec3> out;
    for (const auto& o : cache) {
      if (o && o->ActiveSelf()) out.push_back(o->GetTransform().Position());
    }
    return out;
  }
  AutoLander2* pilot = nullptr;
  CoinGenerator* coinGenerator = nullptr;
  FloatGenerator* floatGenerator = nullptr;
};

TEST_F(FloatCoinPositionerTest, LaysOutTheSameCoinsAndFloatsEveryFrameAlongThePlan) {
  auto* positioner = lander->GetObject().AddComponent<FloatCoinPositioner>();
  positioner->CoinCount = 3;
  positioner->FloatCount = 2;
  EXPECT_FALSE(coinGenerator->Enabled());
  EXPECT_FALSE(floatGenerator->Enabled());
  Frames(2);
  EXPECT_TRUE(positioner->Coins().empty()) << "nothing before the first plan";

  ASSERT_TRUE(pilot->Optimize(*lander, pilot->TargetFor(1), nullptr));
  Frames(1);
  const auto coins = Shown(positioner->Coins());
  const auto floats = Shown(positioner->Floats());
  ASSERT_EQ(coins.size(), 3u);
  EXPECT_FALSE(floats.empty());
  const auto& r = *pilot->CurrentFlightPlan.Result;
  for (const glm::vec3& c : coins) {
    // Coins keep 2 units clear of both the start and the target; 1e-4 allows for rounding.
    EXPECT_GE(c.x, r.StartPosition.x + 2 - 1e-4f);
    EXPECT_LE(c.x, r.TargetPosition.x - 2 + 1e-4f);
    EXPECT_EQ(positioner->TempCoins->GetTransform().ChildCount() > 0, true);
  }
  Frames(3);
  EXPECT_EQ(Shown(positioner->Coins()), coins);
  EXPECT_EQ(Shown(positioner->Floats()), floats);

  // A smaller layout hides the coins it no longer needs.
  positioner->CoinCount = 1;
  Frames(1);
  EXPECT_EQ(Shown(positioner->Coins()).size(), 1u);
  // The two surplus coins are switched off but stay in the cache: 3 entries, 1 shown.
  EXPECT_EQ(positioner->Coins().size(), 3u);

  // Gone, it gives the world its generators back.
  Object::Destroy(positioner);
  Frames(1);
  EXPECT_TRUE(coinGenerator->Enabled());
  EXPECT_TRUE(floatGenerator->Enabled());
}

}  // namespace quor::testing::lander
