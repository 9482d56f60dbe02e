/*
 * Takes one selfie from start to finish in the real game: aiming, the shutter, the stored files,
 * the picture view, the return to flight and the gallery. BootOnPlatform stores a save and
 * restarts on it, Spot waits for the selfie trigger to be ready, and View fetches a GUI view by
 * its member. The steps build on each other: the view shows the picture just taken, and the
 * gallery's first item shows its thumbnail.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "collection/SelfieArea.h"
#include "collection/SelfieCameraView.h"
#include "collection/SelfieGalleryItemView.h"
#include "collection/SelfieGalleryView.h"
#include "collection/SelfieTrigger.h"
#include "collection/SelfieView.h"
#include "collection/Selfies.h"
#include "core/Game.h"
#include "core/GameInput.h"
#include "core/SaveGame.h"
#include "flight/Lander.h"
#include "interface/Gui.h"
#include "interface/GuiButton.h"
#include "interface/GuiViews.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Texture2D.h"
#include "platform/render/Window.h"
#include "support/BootFromSplash.h"
#include "support/EngineTest.h"
#include "support/ScreenPicture.h"

namespace quor::testing::selfieshot {

namespace fs = std::filesystem;

// The real game drawn offscreen, started on the platform under the first milestone's arch.
class SelfieShotTest : public EngineTest {
 protected:
  static constexpr int Width = 640, Height = 360;
  EngineConfig Config() const override { return Offscreen(Width, Height); }
  void SetUp() override {
    EngineTest::SetUp();
    SaveGame::Forget();
  }

  bool BootOnPlatform(int platform) {
    SaveGame::Instance().SetLanderPlatform(platform);
    SaveGame::Instance().SetMaxLanderPlatform(platform);
    // Saved before the restart, so that the new run finds the platform in the stored save.
    SaveGame::Instance().Save();
    Restart();
    return BootFromSplash(engine()) > 0;
  }
  SelfieTrigger* Spot() {
    for (int frame = 0; frame < 300; ++frame) {
      // Finding the trigger is not enough: the test uses its Area, so the wait goes on until that
      // is set as well, for at most 300 frames.
      if (auto* spot = Object::FindFirst<SelfieTrigger>(); spot && spot->Area) return spot;
      Frames(1);
      LetJobsCatchUp();
    }
    return nullptr;
  }
  template <class T>
  static T* View(Ref<T> GuiViews::*field) {
    // Null while there are no views, which the callers assert on before they use the result.
    return Gui::Views() ? (Gui::Views()->*field).Get() : nullptr;
  }
};

TEST_F(SelfieShotTest, ASelfieAtTheFirstMilestoneIsStoredShownAndListedInTheGallery) {
  if (!engine().Module<Window>()) GTEST_SKIP() << "No OpenGL here: " << Window::OpenError();
  ASSERT_TRUE(BootOnPlatform(20));
  SelfieTrigger* spot = Spot();
  ASSERT_NE(spot, nullptr) << "the arch's selfie spot started and has its marker";
  EXPECT_EQ(spot->SceneName(), "MilestoneArch");
  Frames(150);  // the start's title has faded
  Lander& lander = *Game::Instance().CurrentLander;
  const glm::vec3 before = lander.GetTransform().Position();
  // Nearly empty, so that the half tank found after the selfie must have been filled in meanwhile.
  lander.Fuel = 0.1f;

  // As the hover does when its second is up.
  spot->Area->Hide();
  spot->StartSelfie();
  Frames(20);
  auto* overlay = View<SelfieCameraView>(&GuiViews::SelfieCamera);
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(overlay->Visible);
  // While the player aims, the moment is open, the lander is held still and flight input is off.
  // The same three are checked the other way round once the view is closed.
  EXPECT_TRUE(spot->onSelfieMoment);
  EXPECT_TRUE(lander.Rigidbody->IsKinematic());
  EXPECT_FALSE(GameInput::Instance().Enabled);
  ScreenPicture(Width, Height, "selfie-aiming.png");

  overlay->TakePictureButton->Click();
  Frames(40);
  for (const std::string& file : {Selfies::GetPath("MilestoneArch"), Selfies::GetThumbnailPath("MilestoneArch"),
                                  Selfies::GetThumbnailPath("MilestoneArch") + ".meta"}) {
    EXPECT_TRUE(fs::exists(file)) << file;
  }
  EXPECT_EQ(Selfies::ReadMetadata(Selfies::GetThumbnailPath("MilestoneArch")), glm::ivec2(Width / 4, Height / 4));
  // Three bytes a pixel and nothing else: 160 * 90 * 3 = 43200 bytes. The file has no room for a
  // header, so width and height are read through ReadMetadata.
  EXPECT_EQ(fs::file_size(Selfies::GetThumbnailPath("MilestoneArch")), size_t{Width / 4} * (Height / 4) * 3);
  auto* view = View<SelfieView>(&GuiViews::Selfie);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->Visible);
  ASSERT_TRUE(view->ShownPicture());
  EXPECT_EQ(view->ShownPicture()->Width(), Width);
  ScreenPicture(Width, Height, "selfie-view.png");

  view->CloseButton->Click();
  Frames(40);
  EXPECT_FALSE(spot->onSelfieMoment) << "the moment closed";
  EXPECT_FALSE(lander.Rigidbody->IsKinematic());
  EXPECT_TRUE(GameInput::Instance().Enabled);
  EXPECT_GE(lander.Fuel, lander.MaxFuel * 0.5f - 0.05f) << "at least half a tank, less what the push burnt";
  EXPECT_NEAR(lander.GetTransform().Position().x, before.x, 1.0f) << "back where it was, and pushed on";
  EXPECT_TRUE(SaveGame::Instance().SelfieTutorialDone());

  auto* gallery = View<SelfieGalleryView>(&GuiViews::SelfieGallery);
  ASSERT_NE(gallery, nullptr);
  gallery->ShowAnimated();
  for (int frame = 0; frame < 90; ++frame) {
    Frames(1);
    LetJobsCatchUp();
  }
  // Fatal on a mismatch, because both items are indexed below.
  ASSERT_EQ(gallery->Items.size(), 2u);
  SelfieGalleryItemView& arch = *gallery->Items[0];
  EXPECT_EQ(arch.ShownBox(), SelfieGalleryItemView::Box::Picture);
  ASSERT_TRUE(arch.ShownTexture());
  EXPECT_EQ(arch.ShownTexture()->Width(), Width / 4) << "the thumbnail is shown";
  EXPECT_EQ(gallery->Items[1]->ShownBox(), SelfieGalleryItemView::Box::Empty) << "the tower lies ahead";
  ScreenPicture(Width, Height, "selfie-gallery.png");
}

}  // namespace quor::testing::selfieshot
