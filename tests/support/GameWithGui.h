#pragma once

#include <string>

#include "core/Game.h"
#include "interface/Gui.h"
#include "interface/GuiViews.h"
#include "platform/scene/SceneManager.h"
#include "support/EngineTest.h"
#include "support/GameWithoutStartUp.h"

namespace quor::testing {

// The game's own "Gui" scene beside a Game that skips its start-up and stands ready on a
// platform, so the views run as in the game while a test sets the state they read.
class GameWithGui : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SaveGame::Forget();
  }

  // Loads both scenes; `extraComponents` go on the Game object (a PrivacyManager...).
  void Load(const std::string& extraComponents = "") {
    Scene("Host", R"({"objects": [{"name": "Game", "components": [
        {"type": "quor.testing.GameWithoutStartUp", "Mixer": "MainMixer"})" +
                      (extraComponents.empty() ? "" : ", " + extraComponents) + "]}]}");
    engine().Scenes().LoadNow("Host");
    engine().Scenes().LoadNow("Gui");
    Frames(2);
    game().Ready = true;
    game().OnPlatform = true;
  }

  Game& game() { return Game::Instance(); }
  GuiViews& views() { return *Gui::Views(); }
  SaveGame& save() { return SaveGame::Instance(); }
  // Runs frames until the condition holds, at most `limit`; whether it came to hold.
  template <class Condition>
  bool FramesUntil(Condition condition, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (condition()) return true;
      Frames(1);
    }
    return condition();
  }
};

}  // namespace quor::testing
