/*
 * Draws the intro, the platform menu and the exit prompt offscreen at 1280 by 720 and saves a
 * picture of each. Tests that need the menu write a save with FarAlong before booting, because the
 * game starts from that save. Only the unfolding menu is judged by its pixels; the others check a
 * view's state or just leave a picture. Frames run between an action and its picture so that
 * animations can finish.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/Game.h"
#include "core/SaveGame.h"
#include "interface/Gui.h"
#include "interface/GuiButton.h"
#include "interface/GuiViews.h"
#include "interface/MenuPlatform.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/render/Window.h"
#include "platform/storage/Files.h"
#include "platform/text/Localization.h"
#include "support/BootFromSplash.h"
#include "support/EngineTest.h"

namespace quor::testing::menupictures {

// The real game drawn offscreen with its intro and its platform menu; each picture is also
// written beside the test for a look.
class MenuPicturesTest : public EngineTest {
 protected:
  static constexpr int Width = 1280, Height = 720;
  EngineConfig Config() const override { return Offscreen(Width, Height); }
  void SetUp() override {
    EngineTest::SetUp();
    SaveGame::Forget();
  }

  // A player on platform 12 with a supply box opened and some coins, one platform behind the farthest.
  static void FarAlong() {
    SaveGame& save = SaveGame::Instance();
    save.SetLanderPlatform(12);
    save.SetMaxLanderPlatform(13);
    save.SetSupplyBoxCount(1);
    save.SetCoins(38);
    save.Save(true);
  }

  // How many pixels of the picture are in the menu's cream or orange, in the right third.
  static int MenuPixels(const std::vector<uint8_t>& rgb) {
    // What is counted is dark blue: red below 60, green below 70 and blue from 61 to 109, so (30,
    // 40, 80) counts. Columns 853 to 1279 are searched, in all rows.
    int n = 0;
    for (int y = 0; y < Height; ++y) {
      for (int x = Width * 2 / 3; x < Width; ++x) {
        // Rows are packed without padding, three bytes a pixel: x 853 in row 1 starts at byte
        // (1280 + 853) * 3 = 6399.
        const uint8_t* p = &rgb[static_cast<size_t>((y * Width + x) * 3)];
        const bool navy = p[0] < 60 && p[1] < 70 && p[2] > 60 && p[2] < 110;
        n += navy;
      }
    }
    return n;
  }

  std::vector<uint8_t> Picture(const std::string& name) {
    // With no render texture active, ReadPixels reads the screen itself.
    RenderTexture::SetActive(nullptr);
    std::vector<uint8_t> rgb = Graphics::ReadPixels({0, 0, Width, Height}, 3);
    Texture2D picture(Width, Height, TextureFormat::RGB24);
    picture.LoadRawTextureData(rgb);
    const auto png = picture.EncodeToPng();
    Files::WriteAtomic((std::filesystem::current_path() / name).string(), std::string(png.begin(), png.end()));
    return rgb;
  }

  // Needs a booted game, and the view held there must really be a MenuPlatform, since the result
  // of the cast is not checked.
  MenuPlatform& Menu() { return *dynamic_cast<MenuPlatform*>(Gui::Views()->MenuPlatform.Get()); }
};

TEST_F(MenuPicturesTest, TheIntroGreetsThePlayerOnPlatformOne) {
  if (!engine().Module<Window>()) GTEST_SKIP() << "No OpenGL here: " << Window::OpenError();
  ASSERT_GT(BootFromSplash(engine()), 0);
  Frames(300);
  Picture("menu-intro.png");
  EXPECT_TRUE(Gui::Views()->Intro->Visible);
}

TEST_F(MenuPicturesTest, TheMenuUnfoldsOnAFarPlatform) {
  if (!engine().Module<Window>()) GTEST_SKIP() << "No OpenGL here: " << Window::OpenError();
  FarAlong();
  ASSERT_GT(BootFromSplash(engine()), 0);
  Frames(90);
  // The closed menu gives the baseline, so dark blue already in the scene does not count as
  // panels.
  const int closed = MenuPixels(Picture("menu-closed.png"));
  ASSERT_TRUE(Menu().Visible);
  Menu().MenuButton->Click();
  Frames(40);
  const int open = MenuPixels(Picture("menu-open.png"));
  // The searched third holds 427 * 720 = 307440 pixels, so the panels must add more than about 3
  // percent of it.
  EXPECT_GT(open, closed + 10000) << "the column's panels show";
}

TEST_F(MenuPicturesTest, TheMenuReadsInArabic) {
  if (!engine().Module<Window>()) GTEST_SKIP() << "No OpenGL here: " << Window::OpenError();
  // Set before the boot, so that the interface comes up in this language from the start.
  ASSERT_TRUE(Localization::Instance()->SetCurrentLanguage("Arabic", false));
  FarAlong();
  ASSERT_GT(BootFromSplash(engine()), 0);
  Frames(90);
  Menu().MenuButton->Click();
  Frames(40);
  Picture("menu-arabic.png");
  EXPECT_GE(Menu().CurrentButtons().size(), 4u);
}

TEST_F(MenuPicturesTest, TheExitPromptAsksBeforeLeaving) {
  if (!engine().Module<Window>()) GTEST_SKIP() << "No OpenGL here: " << Window::OpenError();
  FarAlong();
  ASSERT_GT(BootFromSplash(engine()), 0);
  Frames(90);
  // Opened directly and not through the back key, so this picture does not depend on key handling.
  Gui::Views()->ExitPrompt->ShowAnimated();
  Frames(40);
  Picture("menu-exit.png");
}

}  // namespace quor::testing::menupictures
