#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace quor {

class Object;

// Euler angles in degrees, applied about z, then x, then y.
glm::quat EulerToQuat(const glm::vec3& degrees);
// The inverse of EulerToQuat, each angle in [0, 360).
glm::vec3 QuatToEuler(const glm::quat& rotation);

// Placement of an object: local pose relative to the parent, world pose derived.
// Children are the object's children in order.
class Transform {
 public:
  explicit Transform(Object& owner) : object_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Object& GetObject() const { return object_; }

  Transform* Parent() const;
  // Keeps the world pose when worldPositionStays, otherwise keeps the local pose.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform& Root();
  bool IsChildOf(const Transform& ancestor) const;

  size_t ChildCount() const;
  Transform& Child(size_t index) const;
  // A child by name, or a path of names separated by '/'.
  Transform* Find(std::string_view path) const;
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();

  const glm::vec3& LocalPosition() const { return localPosition_; }
  void SetLocalPosition(const glm::vec3& p);
  const glm::quat& LocalRotation() const { return localRotation_; }
  void SetLocalRotation(const glm::quat& r);
  const glm::vec3& LocalScale() const { return localScale_; }
  void SetLocalScale(const glm::vec3& s);
  glm::vec3 LocalEulerAngles() const { return QuatToEuler(localRotation_); }
  void SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }
  void SetLocalPositionAndRotation(const glm::vec3& p, const glm::quat& r);

  glm::vec3 Position() const;
  void SetPosition(const glm::vec3& p);
  glm::quat Rotation() const;
  void SetRotation(const glm::quat& r);
  glm::vec3 EulerAngles() const { return QuatToEuler(Rotation()); }
  void SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
  void SetPositionAndRotation(const glm::vec3& p, const glm::quat& r);
  glm::vec3 LossyScale() const;

  glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }

  glm::vec3 TransformPoint(const glm::vec3& p) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 TransformDirection(const glm::vec3& d) const { return Rotation() * d; }
  glm::vec3 InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(Rotation()) * d; }
  glm::vec3 TransformVector(const glm::vec3& v) const { return Rotation() * (LossyScale() * v); }
  glm::mat4 LocalToWorldMatrix() const;
  glm::mat4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

  // Moves in world space.
  void Translate(const glm::vec3& worldDelta) { SetPosition(Position() + worldDelta); }
  // Rotates about the local axes by Euler angles in degrees.
  void Rotate(const glm::vec3& degrees) { SetLocalRotation(localRotation_ * EulerToQuat(degrees)); }

  // Grows each time this world pose may have changed (a move of its own or of an ancestor
  // since it was last read), so that a facility keeping a copy (physics) can tell cheaply.
  uint64_t ChangeStamp() const { return changeStamp_; }
  // The greatest ChangeStamp of any transform so far.
  static uint64_t LatestChangeStamp() { return latestChangeStamp_; }

 private:
  friend class Object;
  friend struct ObjectAccess;
  void MarkDirty();
  void Refresh() const;

  Object& object_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};

  mutable bool dirty_ = true;
  mutable glm::vec3 worldPosition_{0.0f};
  mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable glm::vec3 worldScale_{1.0f};
  mutable bool matrixStale_ = true;
  mutable glm::mat4 localToWorld_{1.0f};
  uint64_t changeStamp_ = 0;
  inline static uint64_t latestChangeStamp_ = 0;
};

}  // namespace quor
