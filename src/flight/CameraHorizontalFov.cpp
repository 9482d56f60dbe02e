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
  const float fov = HorizontalFieldOfView / r;
  const float size = HorizontalSize / r;
  if (std::abs(camera->FieldOfView - fov) > 0.01f) camera->FieldOfView = fov;
  if (std::abs(camera->OrthographicSize - size) > 0.01f) camera->OrthographicSize = size;
}
