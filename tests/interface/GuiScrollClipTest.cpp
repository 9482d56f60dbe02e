/*
 * Draws a scrolling list offscreen and counts bright pixels to check that its content is cut off
 * at the edges of its window. A JSON scene is loaded, the list in it is shown, frames are run, and
 * the picture is read back into a texture for counting. The count outside the window is then
 * repeated with the list scrolled, since clipping that holds at rest could still fail once the
 * content moves.
 */
#include <gtest/gtest.h>

#include "interface/GuiScroll.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/render/Window.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneManager.h"
#include "platform/text/TextModule.h"
#include "support/EngineTest.h"

namespace quor::testing {
namespace {

// A list whose 100 x 100 window sits at the centre of a 640 x 480 picture (one unit a pixel),
// over content far larger: a white panel and a long white line of text.
constexpr const char* ListScene = R"({"objects": [{"name": "Gui", "components": [{"type": "Gui", "GuiCamera": "Gui/GuiCamera"}],
  "children": [
    {"name": "GuiCamera", "position": [0, 0, -15], "components": [{"type": "quor.Camera", "Orthographic": true,
      "OrthographicSize": 240, "BackgroundColor": "#000000ff", "CullingMask": 32, "NearClipPlane": 0.1, "FarClipPlane": 40}]},
    {"name": "List", "components": [{"type": "quor.BoxCollider2D", "Size": [100, 100]}, {"type": "GuiScroll", "ContentSize": [400, 100, 0]}],
     "children": [{"name": "Items", "children": [
       {"name": "Panel", "layer": "UI", "components": [{"type": "quor.GuiSprite", "Sprite": "Panel", "Size": [300, 300], "Color": "#ffffffff", "Sliced": true, "Border": 10}]},
       {"name": "Line", "layer": "UI", "position": [0, 0, -1], "components": [{"type": "quor.TextMesh", "Text": "MMMMMMMMMMMMMMMMMMMMMMMM",
         "FontSize": 40, "WordWrap": false, "Alignment": "MiddleCenter", "FaceColor": "#ffffffff"}]}]}]}]}]})";

class GuiScrollClipTest : public EngineTest {
 protected:
  // Height is tied to the scene's OrthographicSize of 240, which is half the visible height: 480
  // units fill 480 pixels. Changing one without the other breaks the 50-pixel limits in the test.
  static constexpr int Width = 640, Height = 480;
  EngineConfig Config() const override { return Offscreen(Width, Height); }
};

TEST_F(GuiScrollClipTest, AListDrawsItsContentOnlyInsideItsWindow) {
  if (!engine().Module<Window>()) GTEST_SKIP() << "No OpenGL here: " << Window::OpenError();
  Scene("List", ListScene);
  SceneManager::Get().LoadAdditive("List");
  FramesWhileLoading("List");
  auto* list = Object::FindByName("Gui")->GetTransform().Find("List")->GetObject().GetComponent<GuiScroll>();
  list->Show();
  Frames(1);
  TextModule::Instance()->Finish();
  Frames(2);
  RenderTexture::SetActive(nullptr);
  Texture2D picture(Width, Height, TextureFormat::RGB24);
  picture.ReadPixels({0, 0, Width, Height}, 0, 0);
  int inside = 0, outside = 0;
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) {
      const bool lit = picture.GetPixel(x, y).r > 0.5f;
      // Pixel centres are compared, so the window is columns 270 to 369 and rows 190 to 289:
      // column 269 gives -50.5 and is out, 270 gives -49.5 and is in.
      const bool inWindow = std::abs(x + 0.5f - Width / 2.0f) < 50.0f && std::abs(y + 0.5f - Height / 2.0f) < 50.0f;
      (inWindow ? inside : outside) += lit ? 1 : 0;
    }
  }
  // The window has 100 x 100 = 10000 pixels and over nine tenths must be bright. Without this
  // check an entirely black picture would pass the test.
  EXPECT_GT(inside, 9000) << "the window shows the panel";
  EXPECT_EQ(outside, 0) << "neither the panel nor the text spills out of the window";

  // Scrolled, the content still stays inside.
  list->SetOffset({-150.0f, 0.0f, 0.0f});
  list->UpdateContentPosition();
  Frames(2);
  // The texture still holds the pixels from before the scroll, so it has to be read again.
  picture.ReadPixels({0, 0, Width, Height}, 0, 0);
  outside = 0;
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) {
      const bool inWindow = std::abs(x + 0.5f - Width / 2.0f) < 50.0f && std::abs(y + 0.5f - Height / 2.0f) < 50.0f;
      if (!inWindow && picture.GetPixel(x, y).r > 0.5f) ++outside;
    }
  }
  EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace quor::testing
