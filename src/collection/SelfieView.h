#pragma once

#include <functional>
#include <memory>

#include "interface/GuiView.h"

namespace quor {
class Object;
class Renderer;
class Texture2D;
}  // namespace quor
struct MilestoneDef;
class GuiButton;
class TextSource;

// One selfie framed full size, with share, retake, replay the milestone, back to the best
// platform and close. The capture opens it with the picture just taken (and a retake
// action); the gallery with a stored one (and none).
class SelfieView : public GuiView {
 public:
  quor::Ref<GuiButton> CloseButton;
  quor::Ref<GuiButton> ShareButton;
  quor::Ref<GuiButton> ReplayButton;
  quor::Ref<GuiButton> RetakeButton;
  quor::Ref<GuiButton> BackToPlatformButton;
  quor::Ref<TextSource> BackToText;
  quor::Ref<quor::Renderer> Picture;
  quor::Ref<quor::Object> LeftTopFrame;
  quor::Ref<quor::Object> LeftBottomFrame;
  quor::Ref<quor::Object> RightTopFrame;
  quor::Ref<quor::Object> RightBottomFrame;

  void Fields(quor::FieldVisitor& f) override;
  void OnBegin() override;
  void Show() override;
  void ShowAnimated() override;
  bool OnMenuButton() override;
  bool HandlesMenuButton() override { return Visible && !Hiding; }

  void LoadPicture(MilestoneDef& milestone, std::shared_ptr<quor::Texture2D> picture, std::function<void()> onRetake);

  MilestoneDef* Milestone() const { return milestone_; }
  const std::shared_ptr<quor::Texture2D>& ShownPicture() const { return picture_; }

 private:
  void FitFrame(float aspect);
  void HideGallery();

  MilestoneDef* milestone_ = nullptr;
  std::shared_ptr<quor::Texture2D> picture_;
  std::function<void()> onRetake_;
};
