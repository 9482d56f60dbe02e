/*
 * Covers what the lander can pick up: the layout of coins over an area, the fuel a cow gives, the
 * cow pick itself and the coin box. The first two are pure calculations checked from tables. The
 * other two share a small scene and drive the pickups by direct calls, then run frames for the
 * animations. Results are read from the lander, the objects and the saved game.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/Game.h"
#include "core/SaveGame.h"
#include "flight/Lander.h"
#include "flight/MainCamera.h"
#include "interface/GuiButton.h"
#include "platform/noise/NoiseModule.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Object.h"
#include "support/EngineTest.h"
#include "support/GameWithoutStartUp.h"
#include "world/AreaCoinGenerator.h"
#include "world/CoinDrop.h"
#include "world/CowPicker.h"

namespace quor::testing::pickups {

// Noise that answers one value everywhere.
class FlatNoise : public NoiseModule {
 public:
  explicit FlatNoise(double v) : v_(v) {}
  double GetValue(double, double, double) const override { return v_; }

 private:
  double v_;
};

TEST(AreaCoinsTest, CoinsSpreadFromTheLeftEdgeAtNoisyHeightsAboutTheMiddle) {
  // The middle is (10, 5) and the size 8 by 4, so the left edge is at x 6 and the height may vary
  // by 2 either way.
  const Bounds area({10, 5, 0}, {8, 4, 2});
  struct Case {
    int count;
    double noise;
    std::vector<glm::vec3> expected;
  };
  // The spacing is width / count: 4 coins stand 8 / 4 = 2 apart, from 6 to 12, and the right edge
  // at 14 stays free. The height is the middle plus noise times half the height, so 0.5 gives 5 +
  // 0.5 * 2 = 6 and -1 gives 3.
  const std::vector<Case> cases = {
      {0, 0.0, {}},
      {4, 0.0, {{6, 5, 0}, {8, 5, 0}, {10, 5, 0}, {12, 5, 0}}},
      {2, 0.5, {{6, 6, 0}, {10, 6, 0}}},
      {1, -1.0, {{6, 3, 0}}},
  };
  for (const Case& c : cases) {
    const auto got = AreaCoinGenerator::Positions(area, c.count, FlatNoise(c.noise));
    // A fatal check, because the loop below indexes the expected list by the size of the result.
    ASSERT_EQ(got.size(), c.expected.size()) << c.count;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].x, c.expected[i].x, 1e-4f) << c.count << " #" << i;
      EXPECT_NEAR(got[i].y, c.expected[i].y, 1e-4f) << c.count << " #" << i;
      EXPECT_EQ(got[i].z, 0.0f);
    }
  }
}

TEST(CowFuelTest, ACowFillsTheTankToHalfAndNeverEmptiesIt) {
  struct Case {
    float fuel, max, after;
  };
  // The result is the larger of the fuel and half the maximum: 0.2 of 1 rises to 0.5, 0 of 3 rises
  // to 1.5, and 0.8 of 1 is kept.
  for (const Case c : {Case{0.8f, 1, 0.8f}, Case{0.2f, 1, 0.5f}, Case{0.5f, 1, 0.5f}, Case{0, 3, 1.5f}}) {
    EXPECT_FLOAT_EQ(CowPicker::FuelAfterCow(c.fuel, c.max), c.after) << c.fuel << " of " << c.max;
  }
}

// A lander, a camera, a cow and a coin box.
class PickupsTest : public EngineTest {
 protected:
  // The lander is assigned to the game before the first frame, so that components looking for the
  // current lander in that frame can find it. The tank holds 2 and the box 40 coins, which the
  // expected numbers below rely on.
  void SetUp() override {
    EngineTest::SetUp();
    Scene("Pickups", R"({"objects": [
      {"name": "Game", "components": [{"type": "quor.testing.GameWithoutStartUp", "MainCamera": "Rig"}]},
      {"name": "Rig", "position": [0, 5, -40], "components": [{"type": "MainCamera", "Camera": "Rig/Camera"}],
       "children": [{"name": "Camera", "components": [{"type": "quor.Camera"}]}]},
      {"name": "Max", "layer": "Lander", "components": [
        {"type": "quor.RigidBody", "Constraints": 120, "UseGravity": false},
        {"type": "quor.CapsuleCollider", "Center": [0, 1, 0], "Radius": 0.5, "Height": 2},
        {"type": "Lander", "MaxFuel": 2}, {"type": "CowPicker"}]},
      {"name": "Cow", "position": [30, 0, 0], "components": [
        {"type": "quor.BoxCollider", "Size": [1, 1, 1], "IsTrigger": true}, {"type": "Abductable"}]},
      {"name": "Boxes", "children": [{"name": "Box", "position": [50, 3, 0], "components": [
        {"type": "quor.BoxCollider", "Size": [1, 1, 1], "IsTrigger": true}, {"type": "GuiButton"},
        {"type": "CoinDrop", "Model": "Boxes/Box/Model", "Coins": 40}],
       "children": [{"name": "Model"}]}]}]})");
    engine().Scenes().LoadNow("Pickups");
    game = Object::FindFirst<GameWithoutStartUp>();
    lander = Object::FindFirst<Lander>();
    game->CurrentLander = lander;
    Frames(1);
  }
  Collider& LanderCollider() { return *lander->GetObject().GetComponent<Collider>(); }
  GameWithoutStartUp* game = nullptr;
  Lander* lander = nullptr;
};

TEST_F(PickupsTest, ALiveLanderPicksACowOnceAndItShrinksAway) {
  Object* cow = Object::FindByName("Cow");
  CowPicker* picker = lander->GetObject().GetComponent<CowPicker>();
  lander->Fuel = 0.2f;
  // The dead lander tries first on the same cow, so the pick that follows also shows that the
  // failed try did not use the cow up.
  lander->IsDead = true;
  picker->Pick(*cow);
  EXPECT_EQ(SaveGame::Instance().Cows(), 0) << "a dead lander picks nothing";
  lander->IsDead = false;
  picker->Pick(*cow);
  EXPECT_EQ(SaveGame::Instance().Cows(), 1);
  // Half of the tank of 2 is 1, more than the 0.2 left in it.
  EXPECT_FLOAT_EQ(lander->Fuel, 1.0f);
  // The cow shrinks over some frames before it is switched off. The scale is compared exactly,
  // since a recycled cow would otherwise start out small.
  Frames(30);
  EXPECT_FALSE(cow->ActiveSelf());
  EXPECT_EQ(cow->GetTransform().LocalScale(), glm::vec3(1.0f)) << "its size comes back for the next placing";
}

TEST_F(PickupsTest, ACoinBoxTouchedInFlightEndsWithACrashWithoutMovingAndFliesUpAfterALanding) {
  Object* box = Object::FindByName("Box");
  auto* drop = box->GetComponent<CoinDrop>();
  const glm::vec3 at = box->GetTransform().Position();
  // In flight the touch only starts the drop, which stays running while it waits for a landing or
  // a crash.
  game->OnPlatform = false;
  drop->OnOverlapBegin(LanderCollider());
  Frames(5);
  EXPECT_TRUE(drop->Running());
  lander->IsDead = true;
  Frames(2);
  EXPECT_FALSE(drop->Running());
  // Compared exactly with the position taken before the touch: a crash must leave the box where it
  // stood for another try.
  EXPECT_EQ(box->GetTransform().Position(), at);

  lander->IsDead = false;
  // The same box takes a second touch because the crash ended its run without opening it.
  drop->OnOverlapBegin(LanderCollider());
  game->OnPlatform = true;
  Frames(60);
  EXPECT_TRUE(drop->Running()) << "it waits for its tap";
  Object* camera = Object::FindByName("Camera");
  // After the landing the box hangs under the camera, so its target is a local position and it
  // moves along with the view.
  EXPECT_EQ(box->Parent(), camera);
  EXPECT_NEAR(glm::length(box->GetTransform().LocalPosition() - drop->TargetCameraPosition), 0.0f, 0.05f);
  EXPECT_NE(Object::FindByName("Model")->GetTransform().LocalRotation(), glm::quat(1, 0, 0, 0)) << "it spins";

  // Its tap opens it and pays its coins, once.
  SaveGame::Instance().SetCoins(5);
  box->GetComponent<GuiButton>()->Click();
  Frames(2);
  EXPECT_TRUE(drop->Opened());
  EXPECT_FALSE(drop->Running());
  EXPECT_FALSE(box->ActiveSelf());
  EXPECT_EQ(SaveGame::Instance().Coins(), 45);
  // An opened box ignores further touches, so the balance stays at 45.
  drop->OnOverlapBegin(LanderCollider());
  Frames(3);
  EXPECT_FALSE(drop->Running());
  EXPECT_EQ(SaveGame::Instance().Coins(), 45);
}

}  // namespace quor::testing::pickups
