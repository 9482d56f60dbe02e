/*
 * Starts the guided first flight with a key tap and checks from one picture that its left hint is
 * drawn while the right one is not. Picture reads the frame back, writes it as a PNG into the
 * working directory and returns the raw RGB bytes. OrangeSides then counts the hint-coloured
 * pixels on each side for the test to compare.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Game.h"
#include "core/GameInput.h"
#include "interface/Gui.h"
#include "interface/GuiViews.h"
#include "interface/StartTutorialView.h"
#include "platform/input/InputInjection.h"
#include "platform/input/KeyCode.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/render/Window.h"
#include "platform/storage/Files.h"
#include "support/BootFromSplash.h"
#include "support/EngineTest.h"

namespace quor::testing::starttutorialpicture {

// The guided first flight drawn over the real game, offscreen.
class StartTutorialPictureTest : public EngineTest {
 protected:
  static constexpr int Width = 1280, Height = 720;
  EngineConfig Config() const override { return Offscreen(Width, Height); }
  void SetUp() override {
    EngineTest::SetUp();
    SaveGame::Forget();
  }

  std::vector<uint8_t> Picture(const std::string& name) {
    // No render texture may be active, or its pixels would be read in place of the screen's.
    RenderTexture::SetActive(nullptr);
    std::vector<uint8_t> rgb = Graphics::ReadPixels({0, 0, Width, Height}, 3);
    Texture2D picture(Width, Height, TextureFormat::RGB24);
    picture.LoadRawTextureData(rgb);
    const auto png = picture.EncodeToPng();
    Files::WriteAtomic((std::filesystem::current_path() / name).string(), std::string(png.begin(), png.end()));
    return rgb;
  }

  // Pixels of the hints' orange in the outer thirds of the picture (the lander, in the
  // middle, is orange too).
  static std::pair<int, int> OrangeSides(const std::vector<uint8_t>& rgb) {
    int left = 0, right = 0;
    for (int y = 0; y < Height; ++y) {
      for (int x = 0; x < Width; ++x) {
        const uint8_t* p = &rgb[(static_cast<size_t>(y) * Width + x) * 3];
        if (!(p[0] > 220 && p[1] > 110 && p[1] < 170 && p[2] < 80)) continue;
        // The outer thirds are equally wide: 1280 / 3 = 426 gives columns 0 to 425, and 1280 * 2 /
        // 3 = 853 gives columns 854 to 1279.
        if (x < Width / 3) ++left;
        if (x > Width * 2 / 3) ++right;
      }
    }
    return {left, right};
  }
};

TEST_F(StartTutorialPictureTest, TheLeftHintShowsOverTheClosedInGameAndTheRightWaits) {
  if (!engine().Module<Window>()) GTEST_SKIP() << "No OpenGL here: " << Window::OpenError();
  ASSERT_GT(BootFromSplash(engine()), 0);
  Frames(60);
  InputInjection::KeyDown(KeyCode::RightArrow);
  // The frame between press and release lets the game see the key down.
  Frames(1);
  InputInjection::KeyUp(KeyCode::RightArrow);
  StartTutorialView& tutorial = *Gui::Views()->StartTutorial;
  for (int i = 0; i < 300 && !(tutorial.Visible && GameInput::Instance().Enabled); ++i) Frames(1);
  ASSERT_TRUE(tutorial.Visible);
  Frames(40);
  const auto [left, right] = OrangeSides(Picture("start-tutorial.png"));
  EXPECT_GT(left, 2000) << "the left hint and its label";
  // Measured against the left count, so a few stray orange pixels pass: with 2500 on the left,
  // fewer than 250 are allowed on the right.
  EXPECT_LT(right, left / 10) << "nothing asks for the right thruster yet";
}

}  // namespace quor::testing::starttutorialpicture
