/*
 * Shows one picture in a frame that takes the picture's shape, and wires the buttons that act on
 * it. LoadPicture must run before the view is useful: it stores the picture and retake action,
 * sizes the frame and replaces the click handlers with ones for the given milestone. Only the
 * close button is wired once, in OnBegin. Handlers that leave for a platform hide this view and
 * the gallery before they call the game.
 */
#include "collection/SelfieView.h"

#include "collection/SelfieGalleryView.h"
#include "collection/Selfies.h"
#include "core/Game.h"
#include "core/MilestoneDef.h"
#include "core/SaveGame.h"
#include "interface/Gui.h"
#include "interface/GuiButton.h"
#include "interface/GuiViews.h"
#include "interface/ScriptLocalization.h"
#include "interface/TextSource.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"
#include "services/Sharing.h"

QUOR_COMPONENT(SelfieView);

void SelfieView::Fields(quor::FieldVisitor& f) {
  GuiView::Fields(f);
  f("CloseButton", CloseButton);
  f("ShareButton", ShareButton);
  f("ReplayButton", ReplayButton);
  f("RetakeButton", RetakeButton);
  f("BackToPlatformButton", BackToPlatformButton);
  f("BackToText", BackToText);
  f("Picture", Picture);
  f("LeftTopFrame", LeftTopFrame);
  f("LeftBottomFrame", LeftBottomFrame);
  f("RightTopFrame", RightTopFrame);
  f("RightBottomFrame", RightBottomFrame);
}

void SelfieView::OnBegin() {
  if (GuiButton* close = CloseButton.Get()) close->Click = [this] { HideAnimated(); };
}

void SelfieView::Show() {
  GuiView::Show();
  if (Gui::HasInstance()) Gui::Instance()->UpdateFocus(CloseButton.Get());
}

void SelfieView::ShowAnimated() {
  GuiView::ShowAnimated();
  if (Gui::HasInstance()) Gui::Instance()->UpdateFocus(CloseButton.Get());
}

// Returns false while hidden or already hiding, so a second press during the hide animation is not
// consumed here.
bool SelfieView::OnMenuButton() {
  if (!HandlesMenuButton()) return false;
  HideAnimated();
  return true;
}

void SelfieView::HideGallery() {
  SelfieGalleryView* gallery = Gui::Views() ? Gui::Views()->SelfieGallery.Get() : nullptr;
  if (gallery && gallery->Visible && !gallery->Hiding) gallery->HideAnimated();
}

void SelfieView::LoadPicture(MilestoneDef& milestone, std::shared_ptr<quor::Texture2D> picture,
                             std::function<void()> onRetake) {
  // A borrowed pointer: the milestone must outlive its use through Milestone(). The picture is
  // shared, so the view keeps it alive until the next load.
  milestone_ = &milestone;
  picture_ = std::move(picture);
  onRetake_ = std::move(onRetake);
  if (quor::Renderer* renderer = Picture.Get()) renderer->GetMaterial()->SetMainTexture(picture_);
  // A zero height would make the division meaningless, so the frame then keeps its last shape.
  if (picture_ && picture_->Height() > 0) {
    FitFrame(static_cast<float>(picture_->Width()) / static_cast<float>(picture_->Height()));
  }

  // Copied so that the share and replay handlers do not depend on the milestone object when they
  // are clicked later.
  const std::string scene = milestone.SceneName;
  const int32_t platform = milestone.Platform;
  if (GuiButton* share = ShareButton.Get()) {
    share->Click = [scene] { Sharing::Share(Selfies::GetPath(scene), ScriptLocalization::SelfieShareText()); };
  }
  if (GuiButton* replay = ReplayButton.Get()) {
    replay->Click = [this, platform] {
      HideAnimated();
      HideGallery();
      if (Game::HasInstance()) Game::Instance().GoBackToPlatform(platform);
    };
  }
  if (GuiButton* retake = RetakeButton.Get()) {
    retake->Click = [this] {
      // Kept by value: hiding may load another picture.
      const std::function<void()> action = onRetake_;
      if (action) action();
      HideAnimated();
    };
  }
  SaveGame& save = SaveGame::Instance();
  if (GuiButton* back = BackToPlatformButton.Get()) {
    back->Click = [this] {
      HideAnimated();
      HideGallery();
      SaveGame& s = SaveGame::Instance();
      s.SetLoop(s.MaxLoop());
      s.SetLanderPlatform(s.MaxLanderPlatform());
      if (Game::HasInstance()) Game::Instance().Replay(0.0f);
    };
    // Both platform and loop must match the best; the same platform number on an earlier loop
    // still leaves the button showing.
    const bool onBest = save.LanderPlatform() == save.MaxLanderPlatform() && save.Loop() == save.MaxLoop();
    back->GetObject().SetActive(!onBest);
  }
  if (TextSource* text = BackToText.Get()) text->SetInteger("N", save.MaxLanderPlatform());
}

// Keeps the frame's height, measured down its left side, and changes only its width. With the left
// corners 3 units apart and a 1920 by 1080 picture, the width becomes about 5.33, so each corner
// ends about 2.67 from the middle of its edge.
void SelfieView::FitFrame(float aspect) {
  quor::Object *lt = LeftTopFrame.Get(), *lb = LeftBottomFrame.Get(), *rt = RightTopFrame.Get(), *rb = RightBottomFrame.Get();
  if (!lt || !lb || !rt || !rb) return;
  const float height = glm::distance(lt->GetTransform().Position(), lb->GetTransform().Position());
  const float width = height * aspect;
  auto fitEdge = [width](quor::Object& left, quor::Object& right) {
    const glm::vec3 a = left.GetTransform().Position(), b = right.GetTransform().Position();
    const glm::vec3 middle = (a + b) * 0.5f;
    glm::vec3 along = a - b;
    along.z = 0.0f;
    // Corners at the same place give no direction, and normalizing a zero vector would yield NaN
    // positions; left along x is used instead.
    along = glm::length(along) > 0.0f ? glm::normalize(along) : glm::vec3(-1.0f, 0.0f, 0.0f);
    left.GetTransform().SetPosition(middle + along * (width / 2.0f));
    right.GetTransform().SetPosition(middle - along * (width / 2.0f));
  };
  fitEdge(*lt, *rt);
  fitEdge(*lb, *rb);
  // The picture fills the frame.
  if (quor::Renderer* renderer = Picture.Get()) {
    quor::Transform& t = renderer->GetTransform();
    // Width and height are world sizes, so the parent's scale is divided out: a width of 5.33
    // under a parent scaled by 2 needs a local scale of about 2.67. A parent scale of zero leaves
    // the old scale alone.
    const glm::vec3 parentScale = t.Parent() ? t.Parent()->LossyScale() : glm::vec3(1.0f);
    t.SetPosition((lt->GetTransform().Position() + rb->GetTransform().Position()) * 0.5f);
    if (parentScale.x != 0.0f && parentScale.y != 0.0f) {
      t.SetLocalScale({width / parentScale.x, height / parentScale.y, t.LocalScale().z});
    }
  }
}
