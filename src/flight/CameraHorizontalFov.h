#pragma once

#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"

// Keeps the view's width the same on every screen shape up to 16:9; wider screens see what
// a 16:9 screen sees.
class CameraHorizontalFov : public quor::Component {
 public:
  float HorizontalFieldOfView = 90.0f;
  float HorizontalSize = 11.0f;

  void Fields(quor::FieldVisitor& f) override {
    f("HorizontalFieldOfView", HorizontalFieldOfView);
    f("HorizontalSize", HorizontalSize);
  }
  void OnFrame() override;
  // The adjustment at once (the rig measures views before the first frame).
  void Apply();

 private:
  quor::Ref<quor::Camera> camera_;
};
