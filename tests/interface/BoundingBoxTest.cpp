/*
 * Checks how a shown view is scaled and moved so that the design box inside it fits the usable
 * part of the screen. The screen size and platform are set first, then the scene is loaded, the
 * view shown and a frame run, after which the view's own transform is read, not the box's. The
 * second test changes the screen under a view that is already shown.
 */
#include <gtest/gtest.h>

#include <string>

#include "interface/BoundingBox.h"
#include "interface/Gui.h"
#include "interface/GuiView.h"
#include "platform/app/Application.h"
#include "support/EngineTest.h"

namespace quor::testing {
namespace {

class BoundingBoxTest : public EngineTest {};

TEST_F(BoundingBoxTest, TheViewFillsTheSafeArea) {
  struct Case {
    const char* name;
    int width, height;
    bool tv;
    int alignment;  // Left 0, Center 1, Right 2
    bool disable;
    float scale, x;
  };
  // A 16 x 9 design box under a GUI camera 10 units high.
  const float notch = 0.98f * 10.0f / 9.0f, spare = notch * (19.2f / 9.8f * 9.0f - 16.0f) * 0.5f;
  // At 2:1 the camera sees 20 x 10 units, of which 19.2 x 9.8 are left. The 16 x 9 box fits the
  // height at 9.8 / 9 = 1.0889 and is then 17.42 wide, so aligning it moves the view by (19.2 -
  // 17.42) / 2 = 0.889. At 4:3 the width decides, 12.8 / 16 = 0.8, and no room is left to align
  // in.
  const Case cases[] = {
      {"2:1, fit to the notch-trimmed height, centred", 1440, 720, false, 1, false, notch, 0.0f},
      {"2:1 aligned right", 1440, 720, false, 2, false, notch, spare},
      {"2:1 aligned left", 1440, 720, false, 0, false, notch, -spare},
      {"portrait reads as landscape, with no notch", 720, 1440, false, 1, false, 10.0f / 9.0f, 0.0f},
      {"a TV trims 10 % and then the notch", 1440, 720, true, 1, false, 0.9f * notch, 0.0f},
      {"4:3 fits the width", 960, 720, false, 2, false, 0.96f * 40.0f / 3.0f / 16.0f, 0.0f},
      {"alignment off keeps the authored placement", 1440, 720, false, 1, true, 1.0f, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Screen::Set(c.width, c.height, 96.0f);
    Application::SetPlatform(c.tv ? RuntimePlatform::AndroidTV : RuntimePlatform::LinuxDesktop);
    Scene("Gui", R"({"objects": [{"name": "Gui", "components": [{"type": "Gui", "GuiCamera": "Gui/GuiCamera"}], "children": [
        {"name": "GuiCamera", "position": [0, 0, -15], "components": [{"type": "quor.Camera", "Orthographic": true, "OrthographicSize": 5}]},
        {"name": "Dialog", "position": [2, 1, 0], "components": [{"type": "GuiView", "ZIndex": 3}], "children": [
          {"name": "Box", "scale": [16, 9, 1], "components": [{"type": "BoundingBox", "Alignment": )" +
                             std::to_string(c.alignment) + R"(, "DisableAlignment": )" + (c.disable ? "true" : "false") + "}]}]}]}]}");
    engine().Scenes().LoadNow("Gui");
    Frames(1);
    const Transform& dialog = *Gui::Instance()->GetTransform().Find("Dialog");
    // Shown after the first frame, because the root hides its views when it starts.
    dialog.GetObject().GetComponent<GuiView>()->Show();
    Frames(1);
    EXPECT_NEAR(dialog.LocalScale().x, c.scale, 1e-4f);
    EXPECT_NEAR(dialog.LocalPosition().x, c.x, 1e-4f);
    if (!c.disable) {
      // ZIndex 3 puts the view at world z -3.
      EXPECT_NEAR(dialog.Position().z, -3.0f, 1e-4f);
    }
  }
  // Leaves the desktop platform behind even if the TV case is moved to the end of the table.
  Application::SetPlatform(RuntimePlatform::LinuxDesktop);
}

TEST_F(BoundingBoxTest, AResizedScreenPlacesTheViewAgain) {
  Screen::Set(1440, 720, 96.0f);
  Scene("Gui", R"({"objects": [{"name": "Gui", "components": [{"type": "Gui", "GuiCamera": "Gui/GuiCamera"}], "children": [
      {"name": "GuiCamera", "position": [0, 0, -15], "components": [{"type": "quor.Camera", "Orthographic": true, "OrthographicSize": 5}]},
      {"name": "Dialog", "components": [{"type": "GuiView"}], "children": [
        {"name": "Box", "scale": [16, 9, 1], "components": [{"type": "BoundingBox"}]}]}]}]})");
  engine().Scenes().LoadNow("Gui");
  Frames(1);
  const Transform& dialog = *Gui::Instance()->GetTransform().Find("Dialog");
  dialog.GetObject().GetComponent<GuiView>()->Show();
  Frames(1);
  const float wide = dialog.LocalScale().x;
  // Neither a reload nor another Show follows: one frame must take the scale from 1.0889 to 0.8.
  Screen::Set(960, 720, 96.0f);
  Frames(1);
  EXPECT_LT(dialog.LocalScale().x, wide);
  EXPECT_NEAR(dialog.LocalScale().x, 0.8f, 1e-4f);
}

}  // namespace
}  // namespace quor::testing
