/*
 * Projects a world point through the game's camera and back out through the GUI camera, then moves
 * the object there each frame. Target does the calculation for both OnFrame and JumpToTarget.
 */
#include "interface/GuiTrack.h"

#include "core/Game.h"
#include "flight/MainCamera.h"
#include "interface/Gui.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"

QUOR_COMPONENT(GuiTrack);

namespace {

quor::Camera* GameCamera() {
  if (!Game::HasInstance()) return nullptr;
  ::MainCamera* main = Game::Instance().MainCamera.Get();
  return main ? main->Camera.Get() : nullptr;
}

}  // namespace

void GuiTrack::Fields(quor::FieldVisitor& f) {
  BaseComponent::Fields(f);
  f("Point", Point);
  f("TrackTransform", TrackTransform);
  f("TrackCamera", TrackCamera);
}

void GuiTrack::OnFrame() {
  // A zero Point with nothing to follow counts as no target; JumpToTarget skips this test.
  if (Point == glm::vec3(0.0f) && !TrackTransform) return;
  GetTransform().SetPosition(Target());
}

void GuiTrack::JumpToTarget() { GetTransform().SetPosition(Target()); }

glm::vec3 GuiTrack::Target() {
  const glm::vec3 here = GetTransform().Position();
  quor::Camera* camera = TrackCamera ? TrackCamera.Get() : GameCamera();
  Gui* gui = Gui::Instance();
  quor::Camera* guiCamera = gui ? gui->GuiCamera.Get() : nullptr;
  // Stored in Point, so the last position stays in use once the reference is empty.
  if (quor::Object* followed = TrackTransform.Get()) Point = followed->GetTransform().Position();
  if (!camera || !guiCamera) return here;
  // Viewport coordinates carry over between cameras whose views differ in size.
  const glm::vec3 viewport = camera->WorldToViewportPoint(Point);
  const glm::vec3 world = guiCamera->ViewportToWorldPoint(viewport);
  return {world.x, world.y, here.z};
}
