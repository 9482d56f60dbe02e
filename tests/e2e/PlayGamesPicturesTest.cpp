/*
 * Shows the achievement toast and then the newer-save offer over the running game, and judges each
 * by counting text-coloured pixels in a horizontal third of the picture. ScreenPicture supplies
 * the RGB bytes and TextPixels counts them. The toast is compared with a count taken before it
 * appeared, the offer with a fixed minimum.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/SaveGame.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/render/Window.h"
#include "platform/storage/Files.h"
#include "services/AchievementMessage.h"
#include "services/NewerSave.h"
#include "support/BootFromSplash.h"
#include "support/EngineTest.h"
#include "support/ScreenPicture.h"

namespace quor::testing::playgamespictures {

// The account's views over the real game, drawn offscreen; each picture is also written
// beside the test for a look.
class PlayGamesPicturesTest : public EngineTest {
 protected:
  static constexpr int Width = 640, Height = 360;
  EngineConfig Config() const override { return Offscreen(Width, Height); }

  std::vector<uint8_t> Picture(const std::string& name) { return ScreenPicture(Width, Height, name); }
  // Pixels of the views' cream text in the rows [fromTop, toTop) counted from the top.
  static int TextPixels(const std::vector<uint8_t>& rgb, int fromTop, int toTop) {
    int n = 0;
    // Row 0 of the buffer is the bottom of the picture, so the bounds are turned over: with Height
    // 360, rows 0 to 120 from the top become y 240 to 359.
    for (int y = Height - toTop; y < Height - fromTop; ++y) {
      for (int x = 0; x < Width; ++x) {
        const uint8_t* p = &rgb[(static_cast<size_t>(y) * Width + x) * 3];
        // Blue is bounded above too, so that pure white is not taken for cream.
        n += p[0] > 235 && p[1] > 225 && p[2] > 190 && p[2] < 230;
      }
    }
    return n;
  }
};

TEST_F(PlayGamesPicturesTest, TheToastAndTheNewerCopyOfferAreDrawnOverTheGame) {
  if (!engine().Module<Window>()) GTEST_SKIP() << "No OpenGL here: " << Window::OpenError();
  ASSERT_GT(BootFromSplash(engine()), 0);
  Frames(60);
  const int before = TextPixels(Picture("playgames-none.png"), 0, Height / 3);
  AchievementMessage* toast = AchievementMessage::Find();
  ASSERT_TRUE(toast);
  SaveGame::Instance().SetLanderPlatform(100);
  toast->ShowPlatforms();
  Frames(30);
  EXPECT_GT(TextPixels(Picture("playgames-toast.png"), 0, Height / 3), before + 100) << "the toast's words at the top";
  Frames(150);
  NewerSave* offer = NewerSave::Find();
  ASSERT_TRUE(offer);
  offer->ShowNewerSave();
  Frames(30);
  // The band is rows 120 to 239 from the top, below the one in which the toast was counted.
  EXPECT_GT(TextPixels(Picture("playgames-newer-save.png"), Height / 3, 2 * Height / 3), 100) << "the offer in the middle";
}

}  // namespace quor::testing::playgamespictures
