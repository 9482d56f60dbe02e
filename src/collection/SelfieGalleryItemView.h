#pragma once

#include <memory>

#include "interface/GuiView.h"

namespace quor {
class Object;
class Renderer;
class Texture2D;
}  // namespace quor
struct MilestoneDef;
class GuiButton;
class SelfieGalleryResizeItem;
class SelfieGalleryView;
class TextSource;

// One cell of the selfie gallery: a milestone's title, its thumbnail on Picture (under
// Content, which takes the picture's aspect), and one of three box frames: the picture's,
// the "skipped" one of a milestone passed without a selfie, or the empty one of a milestone
// still ahead. The boxes live one level down (under a child of the cell), so showing the
// cell leaves the box choice alone.
class SelfieGalleryItemView : public GuiView {
 public:
  enum class Box { None, Picture, Skipped, Empty };

  quor::Ref<TextSource> Title;
  quor::Ref<quor::Renderer> Picture;
  quor::Ref<quor::Object> Content;
  MilestoneDef* Milestone = nullptr;
  quor::Ref<GuiButton> Button;
  quor::Ref<SelfieGalleryResizeItem> EmptyBox;
  quor::Ref<SelfieGalleryResizeItem> SkippedBox;
  quor::Ref<SelfieGalleryResizeItem> PictureBox;
  quor::Ref<SelfieGalleryView> Gallery;
  bool Loading = false;

  void Fields(quor::FieldVisitor& f) override;

  void UpdateAspect(float aspect);
  void ShowTexture(std::shared_ptr<quor::Texture2D> texture);
  const std::shared_ptr<quor::Texture2D>& ShownTexture() const { return shown_; }
  void ShowBox(Box box);
  Box ShownBox() const { return box_; }

 private:
  std::shared_ptr<quor::Texture2D> shown_;
  Box box_ = Box::None;
};
