#include "flight/CameraHorizontalFov.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Object.h"

QUOR_COMPONENT(CameraHorizontalFov);

void CameraHorizontalFov::OnFrame() {
  Apply();
}

void CameraHorizontalFov::Apply() {
  if (!camera_) camera_ = GetComponent<quor::Camera>();
  quor::Camera* camera = camera_.Get();
  if (!camera) return;
  const float r = std::min(camera->Aspect(), 16.0f / 9.0f);
  // Dividing the angle is the game's rule on landscape screens; on a portrait screen it would
  // pass 180 degrees (and turn the picture over), so there the width of a square screen's
  // view is kept through the tangent.
  float fov = HorizontalFieldOfView / r;
  if (r < 1.0f) {
    const float half = HorizontalFieldOfView * static_cast<float>(M_PI) / 360.0f;
    fov = 2.0f * std::atan(std::tan(half) / r) * 180.0f / static_cast<float>(M_PI);
  }
  const float size = HorizontalSize / r;
  if (std::abs(camera->FieldOfView - fov) > 0.01f) camera->FieldOfView = fov;
  if (std::abs(camera->OrthographicSize - size) > 0.01f) camera->OrthographicSize = size;
}
