/*
 * Shows a lander that has left the main view, and keeps the sky in step with the camera in use.
 * The lander's position is turned into the main camera's viewport coordinates: inside the view the
 * inset camera and arrow are switched off, outside it Place sets both from the visible rectangle.
 * The sky component works on its own, from the main or the selfie camera.
 */
#include "flight/CharacterCamera.h"

#include <algorithm>

#include "core/Game.h"
#include "flight/Lander.h"
#include "flight/MainCamera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

QUOR_COMPONENT(CharacterCamera);
QUOR_COMPONENT(SkyCamera);

void CharacterCamera::Fields(quor::FieldVisitor& f) {
  Component::Fields(f);
  f("Camera", Camera);
  f("Arrow", Arrow);
  f("ArrowMargin", ArrowMargin);
  f("CameraOffset", CameraOffset);
}

void CharacterCamera::OnBegin() {
  // Kept as the full size, because Place overwrites the arrow's scale.
  if (Arrow) arrowScale_ = Arrow->GetTransform().LocalScale();
}

// Takes the largest overshoot on a single axis, not the distance to a corner: 3 past the right
// edge and 4 past the top give 4.
float CharacterCamera::Outside(const glm::vec3& p, const quor::Bounds& rect) {
  const glm::vec3 lo = rect.Min(), hi = rect.Max();
  float c = 0.0f;
  if (p.y >= hi.y) c = std::max(c, p.y - hi.y);
  if (p.x >= hi.x) c = std::max(c, p.x - hi.x);
  if (p.y <= lo.y) c = std::max(c, lo.y - p.y);
  if (p.x <= lo.x) c = std::max(c, lo.x - p.x);
  return c;
}

void CharacterCamera::Place(const glm::vec3& p, const quor::Bounds& rect) {
  const float c = Outside(p, rect);
  if (Camera) Camera->SetEnabled(true);
  if (Arrow) Arrow->SetActive(true);
  glm::vec3 q = p + CameraOffset;
  // With a margin of 0.5, an overshoot of 0.25 halves the arrow; at 2.5 it has full size and the
  // camera sits 0.2 further back. c is at least 0, so a margin of 0 skips the division.
  if (c < ArrowMargin) {
    if (Arrow) Arrow->GetTransform().SetLocalScale(arrowScale_ * (c / ArrowMargin));
  } else {
    if (Arrow) Arrow->GetTransform().SetLocalScale(arrowScale_);
    q.z -= (c - ArrowMargin) / 10.0f;
  }
  if (Arrow) {
    const glm::vec3 lo = rect.Min() + glm::vec3(ArrowMargin), hi = rect.Max() - glm::vec3(ArrowMargin);
    quor::Transform& a = Arrow->GetTransform();
    // The inner max keeps the upper bound from dropping below the lower one in a rectangle
    // narrower than two margins, which std::clamp does not allow.
    a.SetPosition({std::clamp(p.x, lo.x, std::max(lo.x, hi.x)), std::clamp(p.y, lo.y, std::max(lo.y, hi.y)), a.Position().z});
  }
  if (Camera) Camera->GetTransform().SetPosition(q);
}

void CharacterCamera::OnFrame() {
  if (!Game::HasInstance() || !Game::Instance().CurrentLander || !Game::Instance().MainCamera) return;
  const MainCamera& rig = *Game::Instance().MainCamera;
  if (!rig.Camera) return;
  const glm::vec3 p = Game::Instance().CurrentLander->GetTransform().Position();
  const glm::vec3 v = rig.Camera->WorldToViewportPoint(p);
  if (v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f) {
    if (Camera) Camera->SetEnabled(false);
    if (Arrow) Arrow->SetActive(false);
    return;
  }
  Place(p, rig.GamePlaneBounds());
}

void SkyCamera::OnBegin() {
  camera_ = GetComponent<quor::Camera>();
  if (camera_) defaultFov_ = camera_->FieldOfView;
}

void SkyCamera::OnLateFrame() {
  if (!camera_ || !Game::HasInstance()) return;
  const Game& game = Game::Instance();
  quor::Camera* main = game.MainCamera ? game.MainCamera->Camera.Get() : nullptr;
  if (main && main->Enabled()) {
    // The selfie branch overwrites the field of view, so the value read at the start is put back
    // here.
    camera_->FieldOfView = defaultFov_;
    GetTransform().SetLocalRotation(main->GetTransform().Rotation());
  } else if (game.CurrentSelfieCamera) {
    camera_->FieldOfView = game.CurrentSelfieCamera->FieldOfView;
    GetTransform().SetLocalRotation(game.CurrentSelfieCamera->GetTransform().Rotation());
  }
}
