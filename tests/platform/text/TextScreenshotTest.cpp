/*
 * Draws texts offscreen with OpenGL and judges the picture by counting light pixels, which leaves
 * room for small differences in rasterising. Both tests load a scene, let its first frames ask for
 * glyphs, wait for the baking and draw again before they read pixels. One checks that each row of
 * a panel in three scripts shows up; the other changes a text after its atlas has been drawn.
 * Without a window they are skipped.
 */
#include <cstdlib>

#include "platform/render/Graphics.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/render/Window.h"
#include "platform/storage/Files.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneManager.h"
#include "platform/text/TextMesh.h"
#include "platform/text/TextModule.h"
#include "support/EngineTest.h"

namespace quor::testing {
namespace {

// One panel of texts in English, Arabic and Japanese, drawn offscreen. With
// QUOR_TEXT_PANEL set, the picture is written there (docs/text-panel.png is one).
constexpr const char* Panel = R"({"objects": [
  {"name": "Camera", "position": [0, 0, -10],
   "components": [{"type": "quor.Camera", "Orthographic": true, "OrthographicSize": 240, "BackgroundColor": "#1b2a41ff"}]},
  {"name": "English", "position": [0, 150, 0], "components": [{"type": "quor.TextMesh", "Font": "LocalFont English German French Spanish Russian",
    "Text": "<b>Quor</b>  <color=#ffd54a>You got Max!</color>  <sprite=0> Tap to play", "FontSize": 34, "Alignment": "MiddleCenter"}]},
  {"name": "EnglishWrap", "position": [0, 75, 0], "components": [{"type": "quor.TextMesh", "Font": "Sans",
    "Text": "I reached platform 42. Can you beat it? A longer line wraps at its blanks.", "FontSize": 24,
    "RectSize": [560, 80], "Alignment": "MiddleJustified"}]},
  {"name": "Arabic", "position": [0, 5, 0], "scale": [-1, 1, 1], "components": [{"type": "quor.TextMesh", "Font": "LocalFont Arabic",
    "Text": "حصلت على Max! المنصة 42", "FontSize": 36, "RectSize": [560, 60], "Alignment": "MiddleRight"}]},
  {"name": "ArabicWrap", "position": [0, -68, 0], "components": [{"type": "quor.TextMesh", "Font": "LocalFont Arabic",
    "Text": "وصلت إلى المنصة 42. هل تستطيع التفوق علي؟ صندوق إمدادات بانتظارك على المنصة.", "FontSize": 24,
    "RectSize": [560, 80], "Alignment": "MiddleRight"}]},
  {"name": "Japanese", "position": [0, -172, 0], "components": [{"type": "quor.TextMesh", "Font": "Arial Unicode SDF Japanese",
    "Text": "マックスをゲット！プラットフォームで補給ボックスが待っています。", "FontSize": 26, "RectSize": [560, 80],
    "Alignment": "MiddleCenter"}]}
]})";

// Counts the pixels of the last drawn frame whose red is above 0.6. Red alone will do, as the text
// is light and the ground black where this is used.
int LightPixels(int width, int height) {
  // A render texture left active would be read in place of the screen.
  RenderTexture::SetActive(nullptr);
  Texture2D picture(width, height, TextureFormat::RGB24);
  picture.ReadPixels({0, 0, width, height}, 0, 0);
  int light = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) light += picture.GetPixel(x, y).r > 0.6f ? 1 : 0;
  }
  return light;
}

class TextScreenshotTest : public EngineTest {
 protected:
  static constexpr int Width = 640, Height = 480;
  // The camera's orthographic size of 240 is half this height, so one scene unit is one pixel.
  EngineConfig Config() const override { return Offscreen(Width, Height); }
};

TEST_F(TextScreenshotTest, APanelOfTextsInThreeScripts) {
  // Machines without OpenGL have no Window module, and the test then says why it did not run.
  if (!engine().Module<Window>()) GTEST_SKIP() << "No OpenGL here: " << Window::OpenError();
  Scene("Panel", Panel);
  SceneManager::Get().LoadAdditive("Panel");
  FramesWhileLoading("Panel");
  // The first frame asks for the glyphs; once they are baked the next one draws them.
  TextModule::Instance()->Finish();
  Frames(2);
  RenderTexture::SetActive(nullptr);
  Texture2D picture(Width, Height, TextureFormat::RGB24);
  picture.ReadPixels({0, 0, Width, Height}, 0, 0);
  // Written before the checks below, so the picture is there to look at when one of them fails.
  if (const char* path = std::getenv("QUOR_TEXT_PANEL")) {
    ASSERT_TRUE(Files::WriteAtomic(path, picture.EncodeToPng()));
  }
  // Every row of the panel has light text on the dark ground.
  for (int centre : {150, 75, 5, -68, -172}) {
    int light = 0;
    // Rows count from the bottom: 150 becomes 390 and -172 becomes 68. With 25 rows either way the
    // bands run from 43 to 415, inside the picture, and do not overlap, so one text can't make up
    // for another.
    const int y = Height / 2 + centre;
    for (int dy = -25; dy <= 25; ++dy) {
      // The ground's red is 0x1b, about 0.11, and stays below the limit, while the yellow words
      // have full red and count as light.
      for (int x = 0; x < Width; ++x) light += picture.GetPixel(x, y + dy).r > 0.6f ? 1 : 0;
    }
    // A band has 51 rows of 640 pixels, 32640 in all, so 200 asks for some visible strokes and not
    // for a given shape.
    EXPECT_GT(light, 200) << "the row at " << centre;
  }
}

// Glyphs that reach an atlas already on the GPU are sent as the rows they fill.
TEST_F(TextScreenshotTest, GlyphsBakedAfterTheAtlasWasDrawnReachTheScreen) {
  if (!engine().Module<Window>()) GTEST_SKIP() << "No OpenGL here: " << Window::OpenError();
  Scene("Panel", R"({"objects": [
    {"name": "Camera", "position": [0, 0, -10],
     "components": [{"type": "quor.Camera", "Orthographic": true, "OrthographicSize": 240, "BackgroundColor": "#000000ff"}]},
    {"name": "Word", "components": [{"type": "quor.TextMesh", "Text": "I", "FontSize": 80, "Alignment": "MiddleCenter"}]}]})");
  SceneManager::Get().LoadAdditive("Panel");
  FramesWhileLoading("Panel");
  TextModule::Instance()->Finish();
  Frames(2);
  const int one = LightPixels(Width, Height);
  // With a count near zero the comparison at the end would prove little.
  ASSERT_GT(one, 100);
  // "I" is in the atlas already, but "W" is new and has to be added to it.
  Object::FindByName("Word")->GetComponent<TextMesh>()->SetText("I WWW");
  // This frame lays out the new text and asks for its glyphs; without it Finish() could have
  // nothing to wait for.
  Frames(1);
  TextModule::Instance()->Finish();
  Frames(2);
  // If the new glyphs stayed blank, just the "I" would show and the count would remain near the
  // first one.
  EXPECT_GT(LightPixels(Width, Height), one * 4) << "the new glyphs show, not blanks of the old atlas";
}

}  // namespace
}  // namespace quor::testing
