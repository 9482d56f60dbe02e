#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/math/Ray.h"
#include "platform/math/Rect.h"
#include "platform/scene/Component.h"
#include "platform/scene/Layers.h"

namespace quor {

class RenderTexture;

// SolidColor (0) clears colour and depth, Depth (1) only depth, Nothing (2) neither.
enum class CameraClearFlags { SolidColor = 0, Depth = 1, Nothing = 2 };

// A view of the scene. It looks along its object's forward axis (+z) with y up and x to
// the right. Enabled cameras draw every frame in order of Depth (then of waking); a
// disabled one draws only when Render is called. The conversions are plain maths and
// answer the same without a GPU.
//
// Points: viewport (0, 0) is the lower left of the camera's rectangle and (1, 1) the
// upper right; screen points are pixels of the target from its lower left. The z of a
// viewport or screen point is the distance in front of the camera along its forward
// axis, in world units.
class Camera : public Component {
 public:
  bool Orthographic = false;
  float FieldOfView = 60.0f;       // vertical, in degrees
  float OrthographicSize = 5.0f;   // half the view's height, in world units
  float NearClipPlane = 0.3f;
  float FarClipPlane = 1000.0f;
  float Depth = 0.0f;
  CameraClearFlags ClearFlags = CameraClearFlags::SolidColor;
  glm::vec4 BackgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
  uint32_t CullingMask = Layers::Everything;
  Rect ViewportRect{0.0f, 0.0f, 1.0f, 1.0f};  // of the target, in 0..1
  std::shared_ptr<RenderTexture> TargetTexture;  // none: the screen

  void Fields(FieldVisitor& f) override;
  void OnEnable() override;
  void OnDisable() override;

  // Width over height of the pixel rectangle, unless set.
  float Aspect() const;
  void SetAspect(float aspect) { aspect_ = aspect; }
  void ResetAspect() { aspect_.reset(); }

  // The viewport rectangle in pixels of the target.
  Rect PixelRect() const;
  int PixelWidth() const;
  int PixelHeight() const;

  // World to the camera's space in GL convention (looking down -z).
  glm::mat4 WorldToCameraMatrix() const;
  glm::mat4 ProjectionMatrix() const;

  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
  glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
  // From the near plane through the point (perspective: away from the camera; orthographic: along forward).
  Ray ViewportPointToRay(const glm::vec2& viewport) const;
  Ray ScreenPointToRay(const glm::vec2& screen) const;

  // Draws this camera now into its target, enabled or not.
  void Render();

  // The enabled cameras of the loaded scenes in drawing order.
  static std::vector<Camera*> AllEnabled();

 private:
  // Half the view's size at one unit in front (perspective) or in all (orthographic).
  glm::vec2 HalfExtent() const;
  glm::vec2 TargetSize() const;

  std::optional<float> aspect_;
};

}  // namespace quor
