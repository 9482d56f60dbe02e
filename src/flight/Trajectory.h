#pragma once

#include <glm/glm.hpp>

namespace quor {
class RigidBody;
}

// The motion of a point under a constant acceleration a and linear drag d, dv/dt = a − d·v,
// in closed form, and the same motion one physics step at a time. A drag of 0 is the plain
// constant-acceleration motion.
struct Trajectory {
  glm::vec3 v0{0.0f};      // start velocity × d
  float d = 0.0f;          // drag per second
  glm::vec3 a{0.0f};       // acceleration
  glm::vec3 p0{0.0f};      // start of the straight line the path approaches: p − (a − v0) / d²
  glm::vec3 scaledA{0.0f}; // a × Δt
  float scaledD = 1.0f;    // 1 − d × Δt
  glm::vec3 p{0.0f};       // start position and velocity, for the drag-free motion
  glm::vec3 v{0.0f};

  Trajectory() = default;
  Trajectory(const glm::vec3& position, const glm::vec3& velocity, float drag, const glm::vec3& acceleration);
  // From a body's position, velocity and drag; its gravity is not added: pass it in `acceleration`.
  Trajectory(const quor::RigidBody& body, const glm::vec3& acceleration);

  glm::vec3 Position(float t) const;
  glm::vec3 Velocity(float t) const;
  // The first time at which the height is y. Not a number when the height is never reached
  // without acceleration; beyond the top of the path the answer does not meet the height.
  float TimeToHeight(float y) const;
  // One physics step: the position moves with the old velocity, then the velocity changes.
  void Step(glm::vec3& position, glm::vec3& velocity) const;
  // A developer's polyline through the positions at every `step` up to `time`, for one frame.
  void DebugDraw(float time, float step, const glm::vec4& color) const;

 private:
  bool DragFree() const { return d == 0.0f; }
  float step_ = 0.02f;  // the physics step at construction
  float DragFreeTimeToHeight(float y) const;
};
