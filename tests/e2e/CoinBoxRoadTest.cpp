/*
 * Follows a coin box through the real game: its setup over several platforms, then touch, flight
 * to the camera, tap, payment and the save after a restart. The box is moved onto the resting
 * lander instead of being flown to, and the tap is an injected finger at the box's place on the
 * screen. Input to the game is off while the box waits and must be back on afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Game.h"
#include "core/GameInput.h"
#include "core/SaveGame.h"
#include "flight/Lander.h"
#include "flight/MainCamera.h"
#include "interface/Gui.h"
#include "interface/GuiButton.h"
#include "platform/input/InputInjection.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Object.h"
#include "support/BootFromSplash.h"
#include "support/EngineTest.h"
#include "world/CoinDrop.h"

namespace quor::testing::coinboxroad {

// Looks up the holder by name, as CoinBox4 for platform 4, and then its child Box. Null comes back
// if either is not there.
Object* BoxAbove(int platform) {
  Object* holder = Object::FindByName("CoinBox" + std::to_string(platform));
  Transform* box = holder ? holder->GetTransform().Find("Box") : nullptr;
  return box ? &box->GetObject() : nullptr;
}

// The real game, booted headless, with the player's own lander.
class CoinBoxRoadTest : public EngineTest {};

TEST_F(CoinBoxRoadTest, BoxesHangOverPlatformsAndOneTouchedBeforeARestFliesUpOpensAtATapAndPays) {
  ASSERT_GT(BootFromSplash(engine()), 0);
  Frames(30);
  LetJobsCatchUp();
  for (int platform : {4, 9, 15, 24, 37, 55}) {
    Object* box = BoxAbove(platform);
    ASSERT_TRUE(box) << platform;
    auto* drop = box->GetComponent<CoinDrop>();
    ASSERT_TRUE(drop) << platform;
    EXPECT_EQ(drop->Coins, 70);
    EXPECT_TRUE(drop->Model) << platform;
    EXPECT_TRUE(box->GetComponent<GuiButton>()->HasSequence("OpenBox")) << platform;
    EXPECT_TRUE(box->GetComponent<Collider>()->IsTrigger()) << platform;
  }
  // The nearest box is in the generated stretch: its platform lies right under it.
  Object* box = BoxAbove(4);
  RaycastHit below;
  // Triggers are ignored and the mask keeps to platforms, so the ray cannot stop at the box's own
  // trigger. A hit must lie between 3 and 8 units down.
  ASSERT_TRUE(Physics::Raycast(box->GetTransform().Position(), {0, -1, 0}, below, 8.0f,
                               1u << Layers::NameToLayer("Platform"), QueryTriggers::Ignore));
  EXPECT_GT(below.Distance, 3.0f);

  Game& game = Game::Instance();
  Lander& lander = *game.CurrentLander;
  ASSERT_TRUE(game.OnPlatform);
  SaveGame& save = SaveGame::Instance();
  const int coins = save.Coins();
  const int platform = save.LanderPlatform();
  // The lander comes to rest inside the box, as if it had flown through it onto the pad.
  box->Parent()->GetTransform().SetPosition(lander.GetTransform().Position() + glm::vec3(0, 1, 0));
  Frames(3);
  auto* drop = box->GetComponent<CoinDrop>();
  ASSERT_TRUE(drop->Running());
  Frames(40);
  Camera& camera = *game.MainCamera->Camera;
  // The box has left its holder by now, so BoxAbove would not find it; the pointer from before is
  // kept in use.
  EXPECT_EQ(box->Parent(), &camera.GetObject()) << "it hangs in front of the camera";
  EXPECT_FALSE(GameInput::Instance().Enabled) << "a tap on it launches nothing";

  const glm::vec3 at = camera.WorldToScreenPoint(box->GetTransform().Position());
  // Nothing on the GUI's own layer lies over the box, a hidden dialog included.
  EXPECT_EQ(Gui::Instance()->FindViewInPosition(at), box->GetComponent<GuiButton>());
  InputInjection::FingerDown(1, glm::vec2(at));
  // The finger stays down for two frames so that the press is seen before the release.
  Frames(2);
  InputInjection::FingerUp(1);
  for (int i = 0; i < 180 && box->ActiveSelf(); ++i) Frames(1);
  EXPECT_TRUE(drop->Opened());
  EXPECT_FALSE(box->ActiveSelf());
  EXPECT_EQ(save.Coins(), coins + 70);
  EXPECT_TRUE(GameInput::Instance().Enabled);
  EXPECT_FALSE(Gui::Instance()->SecondaryCamera);
  EXPECT_EQ(save.LanderPlatform(), platform);
  EXPECT_EQ(log.Errors(), 0);

  Restart();
  EXPECT_EQ(SaveGame::Instance().Coins(), coins + 70) << "the coins were saved";
}

}  // namespace quor::testing::coinboxroad
