#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "flight/CameraHorizontalFov.h"
#include "platform/math/Bounds.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"

class PrefabGenerator;

// The gameplay camera rig: glides toward a position that frames the lander, the next
// platform and what lies between, and answers which rectangle of the game plane it sees.
// It looks from negative z toward positive z.
class MainCamera : public quor::Component {
 public:
  float MinY = 3.39f;
  float LastPlatformMinY = -1.26f;
  float MaxSpeed = 10.0f;
  float MaxZSpeed = 100.0f;
  float SmoothTime = 0.2f;
  float MinZ = -200.0f;
  float LastPlatformMinZ = -200.0f;
  float ZFactor = 1.5f;
  float OnPlatformDownMargin = 2.0f;
  quor::Ref<quor::Camera> Camera;
  quor::Ref<CameraHorizontalFov> HorizontalFov;
  quor::Ref<quor::Object> CustomTarget;
  glm::vec3 CustomTargetDelta{0.0f};
  bool CustomMovement = false;
  std::vector<quor::Ref<quor::Object>> CustomInterests;
  bool InterestInCoinsAndSelfies = true;
  std::vector<quor::Ref<PrefabGenerator>> GeneratorInterests;
  glm::vec3 RotationRange{0.0f};
  glm::vec3 RotationFactor{0.0f};

  void Fields(quor::FieldVisitor& f) override;
  void OnWake() override;
  void OnBegin() override;
  void OnTeardown() override;
  void OnPhysicsStep() override;
  void OnFrame() override;

  // Where the camera should be now.
  glm::vec3 Target();
  void JumpToTarget();

  // The rectangle of the plane z = 0 that the camera sees (no depth).
  quor::Bounds GamePlaneBounds() const;
  // The horizontal extent visible at depth z; only its x range is meaningful.
  quor::Bounds GamePlaneBoundsAt(float z) const;
  glm::vec3 ViewportPointInGamePlane(const glm::vec2& viewport) const;

  void AddColliderInterests(quor::Collider& collider);
  void RemoveColliderInterests(quor::Collider& collider);

  // Plays one of the rig's shake clips ("shake1" or "shake2"), or "shake3" for an absorption.
  virtual void Shake();
  virtual void ShakeAbsorb();

 private:
  glm::vec3 CorrectedTarget(float x, float y, float z);
  bool ContainsAll(float x, float y, float z, const std::vector<glm::vec3>& points);
  void CollectInterests(const glm::vec3& lander, bool lastPlatform);
  void PlayClip(const char* name);

  std::vector<quor::Ref<quor::Collider>> colliderInterests_;
  std::vector<glm::vec3> interests_;
  glm::quat startRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  std::optional<glm::quat> previousGyro_;
  glm::vec3 rotationOffset_{0.0f};
  glm::vec3 currentVelocity_{0.0f};
};
