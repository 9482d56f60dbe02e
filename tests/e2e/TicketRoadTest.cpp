#include <gtest/gtest.h>

#include <string>

#include "collection/CharacterGetView.h"
#include "collection/Characters.h"
#include "core/Arrival.h"
#include "core/Game.h"
#include "core/GameVars.h"
#include "core/LaunchMenu.h"
#include "core/SaveGame.h"
#include "flight/Autopilots.h"
#include "flight/Lander.h"
#include "interface/ArrivalHUDView.h"
#include "interface/Gui.h"
#include "interface/GuiButton.h"
#include "interface/GuiViews.h"
#include "platform/scene/SceneManager.h"
#include "support/BootFromSplash.h"
#include "support/EngineTest.h"
#include "world/WorldCustomizer.h"

namespace quor::testing::ticketroad {

// The real game, booted headless, with the look-ahead autopilot at the controls.
class TicketRoadTest : public EngineTest {
 protected:
  bool Boot() {
    Autopilots::Choose(Autopilots::Kind::LookAhead);
    return BootFromSplash(engine()) > 0;
  }
  // Runs until the lander has landed on `platform` and rests there (or dies), for at most `seconds`.
  bool FlyTo(int platform, float seconds) {
    for (int frame = 0; frame < seconds * 60; ++frame) {
      Frames(1);
      LetJobsCatchUp();
      if (Game::Instance().CurrentLander->IsDead) return false;
      if (SaveGame::Instance().LanderPlatform() == platform && Game::Instance().OnPlatform) {
        Frames(5);
        return true;
      }
    }
    return false;
  }
  GuiViews& views() { return *Gui::Views(); }
};

TEST_F(TicketRoadTest, ATicketBringsAShipTwoPlatformsOnItsCharacterIsRevealedKeptAndFlownAfterARestart) {
  ASSERT_TRUE(Boot());
  SaveGame& save = SaveGame::Instance();
  save.SetCoins(GameVars::StandardLaunchCost);
  Frames(30);

  LaunchMenu& menu = *views().LaunchMenu;
  menu.ShowAnimated();
  Frames(30);
  menu.StandardLaunch->Click();
  EXPECT_EQ(save.Coins(), 0);
  EXPECT_EQ(save.Launches(), 1);
  // The autopilot does not wait: the ship comes at the next rest on a platform.
  for (int i = 0; i < 60 * 30 && save.WaitingArrival(); ++i) {
    Frames(1);
    LetJobsCatchUp();
  }
  const int ship = save.ArrivalPlatform();
  ASSERT_EQ(ship, save.MaxLanderPlatform() + 2) << "two platforms beyond the best";
  const std::string id = save.ArrivalCharacter();
  ASSERT_TRUE(Characters::ByName(id)) << id;
  // A copy: the roster is read again after the restart.
  const Character arriving = *Characters::ByName(id);
  EXPECT_FALSE(save.CharacterOwned(id)) << "a new character while there are new ones";

  ASSERT_TRUE(FlyTo(ship, 90)) << "the autopilot flies on to the ship";
  EXPECT_EQ(Arrival::Instance().positionedForPlatform, ship) << "the ship stands beside its platform";
  EXPECT_TRUE(views().ArrivalHUD->Visible);
  EXPECT_TRUE(Arrival::Instance().WaitingForTap());
  Frames(60);
  EXPECT_EQ(save.LanderPlatform(), ship) << "the lander waits for the tap";

  views().ArrivalHUD->Button->Click();
  CharacterGetView& reveal = *views().CharacterGet;
  EXPECT_TRUE(reveal.Visible);
  EXPECT_EQ(reveal.CharacterName(), id);
  EXPECT_FALSE(reveal.Duplicate());
  EXPECT_TRUE(save.CharacterOwned(id));
  EXPECT_EQ(save.ArrivalPlatform(), -1);
  EXPECT_FALSE(reveal.CharacterContainer->Children().empty()) << "the model shows in the box";
  reveal.Back->Click();
  Frames(2);
  ASSERT_TRUE(reveal.Keep->GetObject().ActiveInHierarchy());
  reveal.Keep->Click();
  for (int i = 0; i < 120 && save.CurrentCharacter() != id; ++i) {
    Frames(1);
    LetJobsCatchUp();
  }
  Frames(10);
  EXPECT_EQ(save.CurrentCharacter(), id);
  EXPECT_EQ(Game::Instance().CurrentLanderScene.Name(), Autopilots::SceneFor(arriving.SceneName()));
  EXPECT_EQ(SceneManager::Get().SceneOf(Game::Instance().CurrentCustomizer()->GetObject()).Name(), arriving.World);
  // The reveal holds the launch back while it shows; the flight after it saves the new character
  // (at its landing, or at the replay after a crash).
  bool flew = false;
  for (int frame = 0; frame < 60 * 60 && !(flew && Game::Instance().OnPlatform); ++frame) {
    Frames(1);
    LetJobsCatchUp();
    flew = flew || !Game::Instance().OnPlatform;
  }
  ASSERT_TRUE(flew && Game::Instance().OnPlatform) << "the new lander flew and rests again";

  Restart();
  EXPECT_TRUE(SaveGame::Instance().CharacterOwned(id)) << "ownership outlives the run";
  ASSERT_TRUE(Boot());
  EXPECT_EQ(SaveGame::Instance().CurrentCharacter(), id);
  EXPECT_EQ(Game::Instance().CurrentLanderScene.Name(), Autopilots::SceneFor(arriving.SceneName()));
  EXPECT_EQ(log.Errors(), 0);
}

}  // namespace quor::testing::ticketroad
