/*
 * Boots the game with an offscreen window and judges the carousel, the waiting ship, a coin box
 * and three character worlds by game state and by the pixels drawn. The fixture starts the game
 * and clears the dialogs, Play switches character and waits for its world, and Picture returns
 * packed RGB bytes that Mean or a pixel loop then measures. Tests change the save or move an
 * object and then run frames, since the game reacts as frames pass. Without a window a test skips
 * itself before booting.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "collection/CharacterSelectItemView.h"
#include "collection/CharacterSelectView.h"
#include "collection/Characters.h"
#include "core/Arrival.h"
#include "core/Game.h"
#include "core/SaveGame.h"
#include "flight/Lander.h"
#include "interface/ArrivalHUDView.h"
#include "interface/Gui.h"
#include "interface/GuiButton.h"
#include "interface/GuiViews.h"
#include "interface/IntroView.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"
#include "platform/render/Window.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/Files.h"
#include "support/BootFromSplash.h"
#include "support/EngineTest.h"
#include "support/ScreenPicture.h"

namespace quor::testing::characterpictures {

// The carousel, the waiting ship and the characters' worlds in the real game, drawn offscreen;
// each picture is also written beside the test for a look.
class CharacterPicturesTest : public EngineTest {
 protected:
  static constexpr int Width = 640, Height = 360;
  EngineConfig Config() const override { return Offscreen(Width, Height); }
  void SetUp() override {
    EngineTest::SetUp();
    SaveGame::Forget();
  }
  std::vector<uint8_t> Picture(const std::string& name) { return ScreenPicture(Width, Height, name); }
  // The real game, with the greeting and the first tap's hint of platform one put away so that
  // they cover nothing.
  bool Boot() {
    if (BootFromSplash(engine()) <= 0) return false;
    GuiViews* views = Gui::Views();
    if (views && views->Intro) views->Intro->Hide();
    if (views && views->StartTutorial) views->StartTutorial->Hide();
    WithoutStartTutorial();
    return true;
  }
  // Loads an owned character and runs until its world is drawn.
  void Play(const std::string& id) {
    SaveGame::Instance().SetCharacterOwned(id, true);
    Game::Instance().LoadCharacter(id);
    // Waits up to 120 frames for the save to name the new character. Running out is not reported
    // here, so the caller checks CurrentCharacter itself.
    for (int i = 0; i < 120 && SaveGame::Instance().CurrentCharacter() != id; ++i) {
      Frames(1);
      LetJobsCatchUp();
    }
    // The save may name the character before its world is ready to be drawn, so 40 more frames
    // follow with the jobs given time.
    for (int i = 0; i < 40; ++i) {
      Frames(1);
      LetJobsCatchUp();
    }
  }
  // Averages red, green and blue separately over the picture. It needs at least one whole pixel,
  // as the sums are divided by the pixel count.
  static std::array<double, 3> Mean(const std::vector<uint8_t>& rgb) {
    std::array<double, 3> m{};
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
      for (int c = 0; c < 3; ++c) m[c] += rgb[i + c];
    }
    for (double& v : m) v /= static_cast<double>(rgb.size() / 3);
    return m;
  }
};

TEST_F(CharacterPicturesTest, TheCarouselShowsOwnedCharactersInTheirColoursAndTheOthersLocked) {
  if (!engine().Module<Window>()) GTEST_SKIP() << "No OpenGL here: " << Window::OpenError();
  ASSERT_TRUE(Boot());
  SaveGame::Instance().SetCharacterOwned("Borvo", true);
  Frames(30);
  CharacterSelectView* carousel = Gui::Views()->CharacterSelect.Get();
  ASSERT_TRUE(carousel);
  carousel->ShowAnimated();
  Frames(60);
  ASSERT_EQ(static_cast<int>(carousel->Buttons.size()), Characters::Total());
  int locked = 0;
  for (const auto& cell : carousel->Buttons) {
    const bool owned = Characters::IsOwned(cell->Character.Name);
    for (Renderer* r : cell->Model()->GetComponentsInChildren<Renderer>(true)) {
      // Comparing two truths checks both directions at once: a locked character must wear the
      // locked material on its renderers, and an owned one must not.
      EXPECT_EQ(r->SharedMaterial == carousel->NotOwnedMaterial, !owned) << cell->Character.Name;
    }
    locked += !owned;
    EXPECT_EQ(cell->PlayButton->GetObject().ActiveSelf(), cell->Index == carousel->selectedButton && owned);
  }
  EXPECT_EQ(locked, Characters::Total() - Characters::OwnedCount());
  EXPECT_EQ(carousel->Buttons[static_cast<size_t>(carousel->selectedButton)]->Character.Name, "Max")
      << "the carousel opens on the character flown";
  // Scroll to the owned neighbour, so the picture shows owned and locked characters side by side.
  carousel->GoToCharacter(1);
  Frames(60);
  Picture("characters-carousel.png");
  EXPECT_EQ(log.Errors(), 0);
}

TEST_F(CharacterPicturesTest, TheShipWaitsBesideItsPlatformWithItsMarker) {
  if (!engine().Module<Window>()) GTEST_SKIP() << "No OpenGL here: " << Window::OpenError();
  ASSERT_TRUE(Boot());
  SaveGame& save = SaveGame::Instance();
  // The test writes just the platform and the character to the save. The ship has to place itself
  // from them during the frames that follow.
  save.SetArrivalPlatform(2);
  save.SetArrivalCharacter("Borvo");
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    LetJobsCatchUp();
  }
  EXPECT_EQ(Arrival::Instance().positionedForPlatform, 2);
  EXPECT_TRUE(Arrival::Instance().Content->ActiveInHierarchy());
  EXPECT_TRUE(Gui::Views()->ArrivalHUD->Visible) << "its marker points at it";
  Picture("ship-waiting.png");
}

TEST_F(CharacterPicturesTest, ATouchedCoinBoxSpinsInTheMiddleOfTheScreenUntilItIsTapped) {
  if (!engine().Module<Window>()) GTEST_SKIP() << "No OpenGL here: " << Window::OpenError();
  ASSERT_TRUE(Boot());
  Frames(30);
  const std::vector<uint8_t> before = Picture("coin-box-before.png");
  Object* holder = Object::FindByName("CoinBox4");
  ASSERT_TRUE(holder);
  holder->GetTransform().SetPosition(Game::Instance().CurrentLander->GetTransform().Position() + glm::vec3(0, 1, 0));
  Frames(50);
  const std::vector<uint8_t> shown = Picture("coin-box.png");
  // The chest covers the middle of the screen: wood and gold where the sky or the hills were.
  int changed = 0;
  for (int y = Height / 2 - 20; y < Height / 2 + 20; ++y) {
    for (int x = Width / 2 - 20; x < Width / 2 + 20; ++x) {
      // Three bytes a pixel, row after row: the middle pixel (320, 180) starts at (180 * 640 +
      // 320) * 3 = 346560.
      const size_t i = (static_cast<size_t>(y) * Width + x) * 3;
      // Counts one for a pixel whose red and green together moved by more than 60. Red from 100 to
      // 140 and green from 90 to 115 make 65 and count; blue is not looked at.
      changed += std::abs(before[i] - shown[i]) + std::abs(before[i + 1] - shown[i + 1]) > 60;
    }
  }
  // The patch is 40 by 40, so more than half of its 1600 pixels must have changed.
  EXPECT_GT(changed, 800);
  EXPECT_EQ(log.Errors(), 0);
}

TEST_F(CharacterPicturesTest, ThreeCharactersFlyInWorldsOfTheirOwn) {
  if (!engine().Module<Window>()) GTEST_SKIP() << "No OpenGL here: " << Window::OpenError();
  ASSERT_TRUE(Boot());
  const std::vector<std::string> ids = {"Pellu", "FrankensteinBride", "Strax"};
  std::vector<std::vector<uint8_t>> shots;
  std::vector<std::array<double, 3>> means;
  for (const auto& id : ids) {
    Play(id);
    ASSERT_EQ(SaveGame::Instance().CurrentCharacter(), id);
    EXPECT_TRUE(SceneManager::Get().IsLoaded(Characters::ByName(id)->World)) << id;
    shots.push_back(Picture("world-" + id + ".png"));
    means.push_back(Mean(shots.back()));
  }
  for (size_t a = 0; a < means.size(); ++a) {
    for (size_t b = a + 1; b < means.size(); ++b) {
      double d = 0;
      // Adds the differences of the three channel means: (100, 120, 140) against (110, 130, 155)
      // gives 10 + 10 + 15 = 35, enough to pass.
      for (int c = 0; c < 3; ++c) d += std::abs(means[a][c] - means[b][c]);
      EXPECT_GT(d, 30.0) << ids[a] << " and " << ids[b] << " look alike";
    }
  }
  // Side by side, for the documentation.
  std::vector<uint8_t> row;
  // Builds the wide picture line by line, taking line y of each shot in turn, because image bytes
  // run across the full width first.
  for (int y = 0; y < Height; ++y) {
    for (const auto& shot : shots) {
      const auto* line = &shot[static_cast<size_t>(y) * Width * 3];
      row.insert(row.end(), line, line + Width * 3);
    }
  }
  // Width * 3 is here the width in pixels of three shots, 1920; above it was the number of bytes
  // in one shot's line. The list of ids must stay at three for the bytes to fill this texture.
  Texture2D picture(Width * 3, Height, TextureFormat::RGB24);
  picture.LoadRawTextureData(row);
  const auto png = picture.EncodeToPng();
  Files::WriteAtomic((std::filesystem::current_path() / "characters-worlds.png").string(), std::string(png.begin(), png.end()));
  EXPECT_EQ(log.Errors(), 0);
}

}  // namespace quor::testing::characterpictures
