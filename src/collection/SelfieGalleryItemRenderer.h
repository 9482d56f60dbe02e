#pragma once

#include "interface/GuiView.h"

namespace quor {
class Renderer;
}
class SelfieGalleryItemView;

// Watches the renderer of its object and tells its cell's gallery when the renderer comes
// into a camera's view (it was drawn last frame) and when it leaves it, or goes inactive.
class SelfieGalleryItemRenderer : public GuiView {
 public:
  quor::Ref<SelfieGalleryItemView> itemView;

  void OnBegin() override;
  void OnFrame() override;
  void OnDisable() override;

  bool ReportedVisible() const { return reported_; }

 private:
  void Report(bool visible);

  quor::Ref<quor::Renderer> renderer_;
  bool reported_ = false;
};
