/*
 * Turns a camera's settings and its object's transform into matrices, pixel rectangles, point
 * conversions and rays. Enabled cameras stand in a shared EnabledList, from which AllEnabled makes
 * a sorted copy. Screen conversions go through viewport space: PixelRect links pixels to 0..1, and
 * HalfExtent, scaled by Aspect, links 0..1 to the camera's local space. These results are computed
 * anew on each call, so a changed field shows at once.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/app/Application.h"
#include "platform/engine/Engine.h"
#include "platform/render/EnabledList.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"

namespace quor {

using Cameras = EnabledList<Camera>;

QUOR_COMPONENT(Camera);

// TargetTexture and an aspect given to SetAspect are not visited here, so a visitor does not see
// them.
void Camera::Fields(FieldVisitor& f) {
  Component::Fields(f);
  f("Orthographic", Orthographic);
  f("FieldOfView", FieldOfView);
  f("OrthographicSize", OrthographicSize);
  f("NearClipPlane", NearClipPlane);
  f("FarClipPlane", FarClipPlane);
  f("Depth", Depth);
  f("ClearFlags", ClearFlags);
  f("BackgroundColor", BackgroundColor);
  f("CullingMask", CullingMask);
  f("ViewportRect", ViewportRect);
}

void Camera::OnEnable() {
  Cameras::Add(this);
}

void Camera::OnDisable() {
  Cameras::Remove(this);
}

std::vector<Camera*> Camera::AllEnabled() {
  std::vector<Camera*> out = Cameras::All();
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
    if (a->Depth != b->Depth) return a->Depth < b->Depth;
    return a->WakeSequence() < b->WakeSequence();
  });
  return out;
}

glm::vec2 Camera::TargetSize() const {
  if (TargetTexture) return {static_cast<float>(TargetTexture->Width()), static_cast<float>(TargetTexture->Height())};
  return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

Rect Camera::PixelRect() const {
  // The part of the viewport rectangle that lies on the target.
  const glm::vec2 lo = glm::clamp(ViewportRect.Min(), glm::vec2(0.0f), glm::vec2(1.0f));
  // A rectangle from 0.5 with width 1 on a target 800 wide is cut at 1 and covers pixels 400 to
  // 800. The max below turns an inverted rectangle into an empty one.
  const glm::vec2 hi = glm::clamp(ViewportRect.Max(), glm::vec2(0.0f), glm::vec2(1.0f));
  const glm::vec2 size = TargetSize();
  return Rect::FromMinMax(lo * size, glm::max(lo, hi) * size);
}

int Camera::PixelWidth() const { return static_cast<int>(std::lround(PixelRect().Width)); }
int Camera::PixelHeight() const { return static_cast<int>(std::lround(PixelRect().Height)); }

float Camera::Aspect() const {
  if (aspect_) return *aspect_;
  const Rect r = PixelRect();
  // An empty rectangle counts as square, which avoids dividing by zero.
  return r.Height > 0.0f ? r.Width / r.Height : 1.0f;
}

glm::vec2 Camera::HalfExtent() const {
  // With a field of view of 90 degrees half is tan(45) = 1: one unit ahead, the view reaches one
  // unit up and down.
  const float half = Orthographic ? OrthographicSize : std::tan(glm::radians(FieldOfView) * 0.5f);
  return {half * Aspect(), half};
}

glm::mat4 Camera::WorldToCameraMatrix() const {
  const Transform& t = GetTransform();
  const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
  // Position and rotation alone enter, so the object's scale does not change the view. The flip of
  // z turns our forward +z into GL's -z.
  return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::ProjectionMatrix() const {
  if (Orthographic) {
    const glm::vec2 h = HalfExtent();
    return glm::ortho(-h.x, h.x, -h.y, h.y, NearClipPlane, FarClipPlane);
  }
  return glm::perspective(glm::radians(FieldOfView), Aspect(), NearClipPlane, FarClipPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  const Transform& t = GetTransform();
  const glm::vec3 local = glm::inverse(t.Rotation()) * (world - t.Position());
  glm::vec2 ndc = glm::vec2(local) / HalfExtent();
  // Perspective shrinks with distance: at 90 degrees and aspect 1, local (2, 0, 4) gives 2 / 4 =
  // 0.5 and so viewport x 0.75. Behind the camera z is negative and the point comes out mirrored,
  // so check z before using x and y.
  if (!Orthographic) ndc /= local.z;
  return {ndc * 0.5f + 0.5f, local.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
  const Transform& t = GetTransform();
  glm::vec2 local = (glm::vec2(viewport) * 2.0f - 1.0f) * HalfExtent();
  // Undoes the division by distance in WorldToViewportPoint; the two have to change together.
  if (!Orthographic) local *= viewport.z;
  return t.Position() + t.Rotation() * glm::vec3(local, viewport.z);
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
  const Rect r = PixelRect();
  return {r.X + viewport.x * r.Width, r.Y + viewport.y * r.Height, viewport.z};
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
  const Rect r = PixelRect();
  return {(screen.x - r.X) / r.Width, (screen.y - r.Y) / r.Height, screen.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
  const glm::vec3 origin = ViewportToWorldPoint({viewport, NearClipPlane});
  if (Orthographic) return Ray(origin, GetTransform().Forward());
  // In perspective the ray leaves the eye, so its direction is the near plane point minus the
  // camera's position.
  return Ray(origin, origin - GetTransform().Position());
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
  return ViewportPointToRay(glm::vec2(ScreenToViewportPoint({screen, 0.0f})));
}

void Camera::Render() {
  if (!Engine::Exists()) return;
  if (auto* module = Engine::Current().Module<RenderModule>()) module->RenderCamera(*this);
}

}  // namespace quor
