#include "flight/Trajectory.h"

#include <cmath>
#include <limits>

#include "platform/app/Time.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/DebugLines.h"

namespace {

constexpr float NotANumber = std::numeric_limits<float>::quiet_NaN();

// w·e^w = x by eight Newton steps from the start value, which picks the branch.
float LambertW(float x, float w) {
  for (int i = 0; i < 8; ++i) w = (w * w + std::exp(-w) * x) / (w + 1.0f);
  return w;
}

}  // namespace

Trajectory::Trajectory(const glm::vec3& position, const glm::vec3& velocity, float drag, const glm::vec3& acceleration)
    : v0(velocity * drag), d(drag), a(acceleration), p(position), v(velocity) {
  step_ = quor::Time::FixedDeltaTime();
  // Without drag the line the path approaches lies at infinity; p0 is unused then.
  p0 = DragFree() ? position : position - (a - v0) / (d * d);
  scaledA = a * step_;
  scaledD = 1.0f - d * step_;
}

Trajectory::Trajectory(const quor::RigidBody& body, const glm::vec3& acceleration)
    : Trajectory(body.Position(), body.Velocity(), body.Drag(), acceleration) {}

glm::vec3 Trajectory::Position(float t) const {
  if (DragFree()) return p + v * t + a * (0.5f * t * t);
  const float e = std::exp(d * t);
  return p0 + (a * d * t * e + a - v0) / (d * d * e);
}

glm::vec3 Trajectory::Velocity(float t) const {
  if (DragFree()) return v + a * t;
  const float e = std::exp(d * t);
  return ((e - 1.0f) * a + v0) / (e * d);
}

float Trajectory::TimeToHeight(float y) const {
  if (DragFree()) return DragFreeTimeToHeight(y);
  const float vy = v0.y, ay = a.y, py = p0.y;
  // Already at the terminal vertical velocity: a straight line.
  if (vy != 0.0f && vy == ay) return d * (y - py) / vy;
  if (ay == 0.0f && y != py) {
    const float argument = vy / (d * d * (py - y));
    return argument > 0.0f ? std::log(argument) / d : NotANumber;
  }
  if (ay == vy || ay * d == 0.0f) return 0.0f;
  const float x = std::exp(d * d * (py - y) / ay) * (vy - ay) / ay;
  auto time = [&](float start) { return (ay * LambertW(x, start) + d * d * (y - py)) / (d * ay); };
  const float t1 = time(1.0f);   // principal branch
  const float t2 = time(-2.0f);  // lower branch
  // A comparison with a NaN is false, so a NaN counts as below 0.
  if (t1 >= 0.0f && t2 >= 0.0f) return std::min(t1, t2);
  if (t1 >= 0.0f) return t1;
  return t2 > 0.0f ? t2 : 0.0f;
}

float Trajectory::DragFreeTimeToHeight(float y) const {
  const float dy = y - p.y;
  if (a.y == 0.0f) {
    if (v.y == 0.0f) return dy == 0.0f ? 0.0f : NotANumber;
    const float t = dy / v.y;
    return t >= 0.0f ? t : NotANumber;
  }
  const float discriminant = v.y * v.y + 2.0f * a.y * dy;
  // Beyond the top of the path: the time of the top, which does not meet the height.
  if (discriminant < 0.0f) return std::max(0.0f, -v.y / a.y);
  const float root = std::sqrt(discriminant);
  const float t1 = (-v.y - root) / a.y;
  const float t2 = (-v.y + root) / a.y;
  const float early = std::min(t1, t2), late = std::max(t1, t2);
  if (early >= 0.0f) return early;
  return late >= 0.0f ? late : NotANumber;
}

void Trajectory::Step(glm::vec3& position, glm::vec3& velocity) const {
  position += velocity * step_;
  velocity = (velocity + scaledA) * scaledD;
}

void Trajectory::DebugDraw(float time, float step, const glm::vec4& color) const {
  if (!(step > 0.0f) || !(time >= 0.0f)) return;
  const int last = static_cast<int>(std::floor(time / step));
  glm::vec3 previous = Position(0.0f);
  for (int k = 1; k <= last; ++k) {
    const glm::vec3 next = Position(static_cast<float>(k) * step);
    quor::DebugLines::Add(previous, next, color);
    previous = next;
  }
}
