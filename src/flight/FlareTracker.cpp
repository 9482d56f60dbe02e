/*
 * Puts a flare where a tracked object appears in the sky camera. FlarePoint works in the sky
 * camera's viewport, and OnFrame turns that point into a world position for the camera that draws
 * the game, so both views show it at the same place on screen. The edge offsets measured at the
 * start let the flare outlast the object's centre leaving the view.
 */
#include "flight/FlareTracker.h"

#include <algorithm>

#include "core/Game.h"
#include "flight/MainCamera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

QUOR_COMPONENT(FlareTracker);

namespace {

bool InViewport(const glm::vec3& v) { return v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f; }

}  // namespace

void FlareTracker::Fields(quor::FieldVisitor& f) {
  Component::Fields(f);
  f("Track", Track);
  f("SkyCamera", SkyCamera);
}

void FlareTracker::OnBegin() {
  if (!Track) return;
  const quor::Bounds b = Track->WorldBounds();
  const glm::vec3 p = Track->GetTransform().Position();
  // Offsets from the object's position, measured once; later changes of its size or rotation are
  // not followed.
  borders_ = {b.Center + glm::vec3(0, b.Extents.y, 0) - p, b.Center - glm::vec3(0, b.Extents.y, 0) - p,
              b.Center + glm::vec3(b.Extents.x, 0, 0) - p, b.Center - glm::vec3(b.Extents.x, 0, 0) - p};
}

// Needs both Track and SkyCamera, which OnFrame checks. With the centre out of view but an edge
// middle still in it, the centre is clamped to the screen: x 1.03 becomes 1. With neither in view,
// the edge last seen is projected instead, unclamped.
glm::vec3 FlareTracker::FlarePoint() {
  const glm::vec3 p = Track->GetTransform().Position();
  glm::vec3 v = SkyCamera->WorldToViewportPoint(p);
  if (InViewport(v)) {
    lastBorder_ = glm::vec3(0.0f);
    return v;
  }
  bool seen = false;
  for (const glm::vec3& border : borders_) {
    if (InViewport(SkyCamera->WorldToViewportPoint(p + border))) {
      // When several edges are in view the last in the order top, bottom, right, left is
      // remembered.
      lastBorder_ = border;
      seen = true;
    }
  }
  if (seen) {
    v.x = std::clamp(v.x, 0.0f, 1.0f);
    v.y = std::clamp(v.y, 0.0f, 1.0f);
    return v;
  }
  return SkyCamera->WorldToViewportPoint(p + lastBorder_);
}

void FlareTracker::OnFrame() {
  if (!Track || !SkyCamera || !Game::HasInstance()) return;
  const Game& game = Game::Instance();
  quor::Camera* draw = game.MainCamera ? game.MainCamera->Camera.Get() : nullptr;
  // A disabled main camera still serves when there is no selfie camera to take over.
  if ((!draw || !draw->Enabled()) && game.CurrentSelfieCamera) draw = game.CurrentSelfieCamera.Get();
  if (!draw) return;
  GetTransform().SetPosition(draw->ViewportToWorldPoint(FlarePoint()));
}
