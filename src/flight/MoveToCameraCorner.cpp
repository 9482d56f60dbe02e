/*
 * Ties objects to the game camera in three ways: pinned to a corner of the view, copying chosen
 * axes of the rig, or moving the rig itself at a steady speed. The first two run per frame, the
 * pan per physics step.
 */
#include "flight/MoveToCameraCorner.h"

#include "core/Game.h"
#include "flight/MainCamera.h"
#include "platform/app/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

QUOR_COMPONENT(MoveToCameraCorner);
QUOR_COMPONENT(FollowMainCamera);
QUOR_COMPONENT(CameraPan);

void MoveToCameraCorner::Fields(quor::FieldVisitor& f) {
  Component::Fields(f);
  f("Offset", Offset);
  f("Camera", Camera);
}

void MoveToCameraCorner::OnFrame() {
  if (!Camera || !Camera->Enabled()) return;
  // Viewport (1, 0) is the bottom right corner, taken Depth in front of the camera.
  GetTransform().SetPosition(Camera->ViewportToWorldPoint({1.0f, 0.0f, Depth}) + Offset);
}

void FollowMainCamera::Fields(quor::FieldVisitor& f) {
  Component::Fields(f);
  f("FollowX", FollowX);
  f("FollowY", FollowY);
  f("FollowZ", FollowZ);
}

void FollowMainCamera::OnFrame() {
  if (!Game::HasInstance() || !Game::Instance().MainCamera) return;
  const glm::vec3 rig = Game::Instance().MainCamera->GetTransform().Position();
  // Axes that are not followed keep the object's own value.
  glm::vec3 p = GetTransform().Position();
  if (FollowX) p.x = rig.x;
  if (FollowY) p.y = rig.y;
  if (FollowZ) p.z = rig.z;
  GetTransform().SetPosition(p);
}

void CameraPan::Fields(quor::FieldVisitor& f) {
  Component::Fields(f);
  f("Speed", Speed);
}

void CameraPan::OnBegin() {
  // Stops the rig's own glide, which would otherwise pull against the pan.
  if (Game::HasInstance() && Game::Instance().MainCamera) Game::Instance().MainCamera->CustomMovement = true;
}

void CameraPan::OnPhysicsStep() {
  if (!Game::HasInstance() || !Game::Instance().MainCamera) return;
  // Speed is per second: 5 at a step of 0.02 s moves the rig 0.1.
  Game::Instance().MainCamera->GetTransform().Translate(Speed * quor::Time::FixedDeltaTime());
}
