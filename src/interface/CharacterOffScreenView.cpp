/*
 * Checks on each frame whether the lander's position projects into the rig camera's picture, and
 * switches the marker and the character camera to suit. While it is outside, the marker is held
 * within the game plane, the character camera follows the lander at a fixed offset, and its
 * viewport is matched to the marker's window. If the game, the lander or the rig's camera is
 * absent, the frame changes nothing here.
 */
#include "interface/CharacterOffScreenView.h"

#include <algorithm>

#include "core/Game.h"
#include "flight/Lander.h"
#include "flight/MainCamera.h"
#include "interface/Gui.h"
#include "interface/GuiTrack.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"

QUOR_COMPONENT(CharacterOffScreenView);

void CharacterOffScreenView::Fields(quor::FieldVisitor& f) {
  GuiView::Fields(f);
  f("Track", Track);
  f("ArrowMargin", ArrowMargin);
  f("CameraOffset", CameraOffset);
  f("Window", Window);
}

bool CharacterOffScreenView::InPicture(const glm::vec3& v) { return v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f; }

// With a plane from -10 to 10 in x and a margin of 2, a lander at x = 15 puts the marker at 8. The
// upper bound is raised to the lower one where needed, because std::clamp requires them in order.
glm::vec3 CharacterOffScreenView::MarkerPoint(const glm::vec3& p, const quor::Bounds& plane, float margin) {
  const glm::vec3 lo = plane.Min() + glm::vec3(margin), hi = plane.Max() - glm::vec3(margin);
  // A plane narrower than twice the margin keeps the marker at its lower edge.
  return {std::clamp(p.x, lo.x, std::max(lo.x, hi.x)), std::clamp(p.y, lo.y, std::max(lo.y, hi.y)), p.z};
}

void CharacterOffScreenView::OnFrame() {
  GuiView::OnFrame();
  if (!Game::HasInstance()) return;
  Game& game = Game::Instance();
  Lander* lander = game.CurrentLander.Get();
  ::MainCamera* rig = game.MainCamera.Get();
  if (!lander || !rig || !rig->Camera) return;
  quor::Camera* inset = game.CharacterCamera.Get();
  const glm::vec3 p = lander->GetTransform().Position();
  if (InPicture(rig->Camera->WorldToViewportPoint(p))) {
    // The camera goes off at once, while the marker may still be playing its way out.
    if (inset) inset->SetEnabled(false);
    // The Hiding test keeps a hide under way from being started again on the next frame.
    if (Visible && !Hiding) HideAnimated();
    return;
  }
  if (inset) inset->SetEnabled(true);
  if (!Visible) ShowAnimated();
  if (GuiTrack* track = Track.Get()) {
    track->Point = MarkerPoint(p, rig->GamePlaneBounds(), ArrowMargin);
    track->JumpToTarget();
  }
  if (inset) inset->GetTransform().SetPosition(p + CameraOffset);
  PlaceInset();
}

// The character camera draws into the part of the screen that the marker's window covers.
void CharacterOffScreenView::PlaceInset() {
  quor::Camera* inset = Game::Instance().CharacterCamera.Get();
  Gui* gui = Gui::Instance();
  quor::Camera* guiCamera = gui ? gui->GuiCamera.Get() : nullptr;
  quor::Object* window = Window.Get();
  if (!inset || !guiCamera || !window) return;
  const quor::Transform& t = window->GetTransform();
  const glm::vec3 half = t.LossyScale() * 0.5f;
  const glm::vec3 a = guiCamera->WorldToViewportPoint(t.Position() - glm::vec3(half.x, half.y, 0.0f));
  const glm::vec3 b = guiCamera->WorldToViewportPoint(t.Position() + glm::vec3(half.x, half.y, 0.0f));
  // Taking the smaller and larger coordinates keeps the rectangle's sides positive whichever way
  // the corners project. Corners at (0.7, 0.6) and (0.9, 0.9) give a part 0.2 wide and 0.3 high.
  inset->ViewportRect = quor::Rect::FromMinMax(glm::min(glm::vec2(a), glm::vec2(b)), glm::max(glm::vec2(a), glm::vec2(b)));
}
