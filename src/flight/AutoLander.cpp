/*
 * Flies the lander by simulating candidate thrust programs and holding the thrusters of the
 * winner. OnPhysicsStep asks for a launch on a platform and otherwise calls Decide, which fills
 * lookaheads for right, left, both and no thrust, reduces them with Compare and writes the input
 * that UpdateNow then acts on. AddLookAheads picks the thrust times with LookAheadSearch; both run
 * LookAhead, the step-by-step simulation, but the search leaves out collisions and landings.
 * Within the full simulation TryLanding looks for a final burn that ends on the target.
 */
#include "flight/AutoLander.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/DebugDraw.h"
#include "core/Game.h"
#include "core/GameInput.h"
#include "flight/AutopilotWorld.h"
#include "flight/Bounce.h"
#include "flight/Trajectory.h"
#include "platform/app/Log.h"
#include "platform/app/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/DebugLines.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"
#include "world/Floor.h"

QUOR_COMPONENT(AutoLander);

namespace {

// Colliders examined per simulated step.
constexpr int OverlapBuffer = 16;

std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", value);
  return text;
}

const char* Flag(bool value) { return value ? "True" : "False"; }

// Platform is not asked for here, so touching one does not by itself mark a path dead.
bool Deadly(const quor::Collider& collider) {
  const quor::Object& object = collider.GetObject();
  return object.GetComponent<Floor>() || object.GetComponent<Bounce>();
}

}  // namespace

void AutoLander::Fields(quor::FieldVisitor& f) {
  BaseComponent::Fields(f);
  f("MaxLookAhead", MaxLookAhead);
  f("OnTargetDistance", OnTargetDistance);
  f("TargetSpeed", TargetSpeed);
  f("OnTargetDistanceMaxFactor", OnTargetDistanceMaxFactor);
  f("OnTargetDistanceLinearFactor", OnTargetDistanceLinearFactor);
  f("OnTargetDistanceLinearOffset", OnTargetDistanceLinearOffset);
  f("TargetHeightOffset", TargetHeightOffset);
  f("ThrustSubdivisions", ThrustSubdivisions);
  f("ThrustLookAhead", ThrustLookAhead);
  f("MaxSearchSteps", MaxSearchSteps);
  f("CheckCollisions", CheckCollisions);
  f("LookAheadLanding", LookAheadLanding);
  f("DebugDraw", DebugDraw);
  f("DebugPrintExtra", DebugPrintExtra);
  f("FrameSkip", FrameSkip);
}

void AutoLander::OnBegin() {
  targetOffset = AutopilotWorld::PlatformTopOffset();
}

void AutoLander::OnPhysicsStep() {
  // A skipped step keeps the last input.
  if (frameCount > 0) {
    --frameCount;
    return;
  }
  // With FrameSkip 2 one step in three decides; the two between also return before UpdateNow.
  frameCount = FrameSkip;
  Lander* lander = AutopilotWorld::LiveLander();
  if (!lander || !GameInput::HasInstance()) return;
  GameInput& input = GameInput::Instance();
  if (Game::Instance().OnPlatform) {
    input.Launch = true;
  } else if (AutopilotWorld::LanderPlatform() > 0) {
    input.Launch = false;
    Decide(*lander);
  }
  lander->UpdateNow();
}

void AutoLander::Decide(Lander& lander) {
  const glm::vec3 target = AutopilotWorld::NextPlatformPosition(AutopilotWorld::LanderPlatform()) + targetOffset +
                           glm::vec3(0.0f, TargetHeightOffset, 0.0f);
  lookaheads.clear();
  AddLookAheads(lander, false, true, target, lookaheads);
  AddLookAheads(lander, true, false, target, lookaheads);
  AddLookAheads(lander, true, true, target, lookaheads);
  lookaheads.push_back(LookAhead(lander, false, false, 0.0f, target, true));

  // The list must be complete before this pointer is taken, as a push_back could move the
  // elements. Compare returns one of its two arguments and keeps the best so far on a tie, so
  // among equals the candidate made first wins.
  const LookAheadResult* best = &lookaheads.front();
  for (const LookAheadResult& candidate : lookaheads) best = &Compare(candidate, *best, target, lander);

  if (DebugDraw) {
    const float band = CorrectedOnTargetDistance(lander.GetTransform().Position(), target);
    const glm::vec3 wide(band, 0.0f, 0.0f), plain(OnTargetDistance, 0.0f, 0.0f);
    quor::DebugLines::Add(target - wide, target + wide, {0.0f, 0.0f, 1.0f, 1.0f});
    quor::DebugLines::Add(target - plain, target + plain, {1.0f, 0.0f, 0.0f, 1.0f});
    DebugDrawCross(best->Position, {0.0f, 1.0f, 1.0f, 1.0f});
    quor::Log::Info("Best: " + Describe(*best, target, band) + " tl=" + Number(best->LandTime) + "/" +
                    Number(best->LandThrustTime) + " " + Flag(best->LandThrustLeft) + " " +
                    Number(glm::length(best->LandTimeVelocity)));
  }
  GameInput& input = GameInput::Instance();
  input.Left = best->Left;
  input.Right = best->Right;
}

glm::vec4 AutoLander::KindColor(bool left, bool right) {
  if (left && right) return {1.0f, 0.92f, 0.016f, 1.0f};
  if (left) return {1.0f, 0.0f, 0.0f, 1.0f};
  if (right) return {0.0f, 1.0f, 0.0f, 1.0f};
  return {0.0f, 0.0f, 1.0f, 1.0f};
}

void AutoLander::DebugDrawCross(const glm::vec3& position, const glm::vec4& color) {
  DebugDraw::Cross(position, color);
}

void AutoLander::DebugDrawLanding(const Lander& lander, const LookAheadResult& r) const {
  const quor::RigidBody* body = lander.Rigidbody.Get();
  if (!body) return;
  const glm::vec3 burn = quor::Physics::Gravity() + Acceleration(lander, r.LandThrustLeft, r.LandThrustRight);
  const Trajectory path(r.LandTimePosition, r.LandTimeVelocity, body->Drag(), burn);
  const bool burns = r.LandThrustTime > 0.0f;
  path.DebugDraw(burns ? r.LandThrustTime : 2.0f, quor::Time::FixedDeltaTime(),
                 burns ? glm::vec4(0.0f, 1.0f, 1.0f, 1.0f) : glm::vec4(1.0f, 0.0f, 1.0f, 1.0f));
}

std::string AutoLander::Describe(const LookAheadResult& r, const glm::vec3& target, float band) const {
  return "t=" + Number(r.ThrustTime) + " L=" + Flag(r.Left) + " R=" + Flag(r.Right) +
         " v=" + Number(glm::length(r.Velocity)) + " d=" + Number(TargetDistance(r.Position, target, band));
}

// Brackets the useful thrust times by searching for paths that end four OnTargetDistance to the
// left and right of the target (3.2 at the default 0.8), then samples between the two times. Times
// are rounded to whole physics steps, as LookAhead switches thrust only between steps.
void AutoLander::AddLookAheads(const Lander& lander, bool left, bool right, const glm::vec3& target,
                               std::vector<LookAheadResult>& list) const {
  const glm::vec3 aside(4.0f * OnTargetDistance, 0.0f, 0.0f);
  float low = LookAheadSearch(lander, left, right, target - aside, 0.0f, ThrustLookAhead, 0);
  float high = LookAheadSearch(lander, left, right, target + aside, 0.0f, ThrustLookAhead, 0);
  const float s = quor::Time::FixedDeltaTime();
  low = std::floor(low / s) * s;
  if (low > 0.0f) list.push_back(LookAhead(lander, left, right, low, target, true));
  high = std::ceil(high / s) * s;
  if (high > 0.0f) list.push_back(LookAhead(lander, left, right, high, target, true));
  list.push_back(LookAhead(lander, left, right, ThrustLookAhead, target, true));
  // Rounding the spacing up keeps it a whole number of steps but can carry the last sample past
  // high: with a 0.02 step, low 0.4 and high 0.9, 0.5 / 6 becomes 0.1 and the samples run from 0.4
  // to 1.0. For the right thruster alone low can exceed high; d is then negative and the samples
  // run downwards.
  const float d = std::ceil((high - low) / static_cast<float>(ThrustSubdivisions) / s) * s;
  for (int i = 0; i <= ThrustSubdivisions; ++i) {
    const float t = low + static_cast<float>(i) * d;
    if (t > 0.0f) list.push_back(LookAhead(lander, left, right, t, target, true));
  }
}

float AutoLander::LookAheadSearch(const Lander& lander, bool left, bool right, const glm::vec3& point, float min,
                                  float max, int step) const {
  // A round simulates the midpoint and keeps the half that should hold the point. With the
  // defaults five rounds cut 0 to 1.67 seconds down to a range of about 0.05, whose middle is
  // returned; a path ending within 0.1 of the point returns sooner.
  for (;; ++step) {
    const float mid = (min + max) * 0.5f;
    if (step >= MaxSearchSteps) return mid;
    const glm::vec3 end = LookAhead(lander, left, right, mid, point, false).Position;
    if (glm::distance(end, point) < 0.1f) return mid;
    // The right thruster pushes to the left: more thrust ends further left.
    const bool shortOfPoint = left == right || left ? end.x <= point.x : end.x >= point.x;
    if (shortOfPoint) min = mid;
    else max = mid;
  }
}

// Integrates the flight from the body's present state, one physics step at a time, until it falls
// through the target height, drops below zero, hits something deadly or reaches MaxLookAhead.
// Position and Velocity are then those of the last step, which Compare judges. Without
// collisionsAndLanding only the motion is computed.
AutoLander::LookAheadResult AutoLander::LookAhead(const Lander& lander, bool left, bool right, float thrustTime,
                                                  const glm::vec3& target, bool collisionsAndLanding) const {
  LookAheadResult r;
  r.ThrustTime = thrustTime;
  r.Left = left;
  r.Right = right;
  const quor::RigidBody* body = lander.Rigidbody.Get();
  if (!body) return r;
  r.Position = body->Position();
  r.Velocity = body->Velocity();

  glm::vec3 half(0.0f), offset(0.0f);
  if (const auto* collider = lander.GetComponent<quor::Collider>()) {
    const quor::Bounds bounds = collider->GetBounds();
    // The box is 10 percent larger than the collider's bounds, and the offset keeps it around the
    // collider's centre as the simulated position moves.
    half = bounds.Extents * 1.1f;
    offset = bounds.Center - lander.GetTransform().Position();
  }
  const float s = quor::Time::FixedDeltaTime();
  const float drag = body->Drag();
  const glm::vec3 thrust = Acceleration(lander, left, right);
  const glm::vec3 gravity = quor::Physics::Gravity();
  const bool full = collisionsAndLanding;
  std::array<quor::Collider*, OverlapBuffer> hits{};

  const int steps = static_cast<int>(std::floor(MaxLookAhead / s));
  const bool draw = DebugDraw && full;
  const glm::vec4 color = KindColor(left, right);
  for (int i = 0; i < steps; ++i) {
    const float previousY = r.Position.y;
    const glm::vec3 previous = r.Position;
    // The position moves with the velocity from before this step; thrust and gravity are added
    // afterwards and drag then scales the sum. Changing this order changes where a path ends.
    r.Position += r.Velocity * s;
    if (r.Time < thrustTime) r.Velocity += thrust * s;
    r.Velocity += gravity * s;
    r.Velocity *= 1.0f - s * drag;
    r.Time += s;
    if (r.Time >= thrustTime && r.PositionAfterThrust == glm::vec3(0.0f)) {
      r.PositionAfterThrust = r.Position;
      r.VelocityAfterThrust = r.Velocity;
    }
    // A landing found does not stop the loop: a later step may offer a shorter burn, and
    // TryLanding keeps the shortest.
    if (LookAheadLanding && full) TryLanding(lander, r, target, true, true);
    if (draw) {
      const bool thrusting = r.Time < thrustTime;
      quor::DebugLines::Add(previous, r.Position, thrusting ? color : glm::vec4(glm::vec3(color), 0.5f));
    }
    if (CheckCollisions && full) {
      const int n = quor::Physics::OverlapBox(r.Position + offset, half, hits);
      const bool dead = std::any_of(hits.begin(), hits.begin() + n, [](quor::Collider* c) { return c && Deadly(*c); });
      if (dead) {
        if (draw) DebugDrawCross(r.Position, color);
        r.Dead = true;
        break;
      }
    }
    // Only a downward crossing of the target height ends the path, so a lander that starts below
    // the target can climb past it first.
    const bool downThroughTarget = r.Position.y < target.y && previousY >= target.y;
    if (downThroughTarget || r.Position.y < 0.0f) break;
  }
  if (draw && r.Lands()) {
    quor::DebugLines::Add(r.LandTimePosition - glm::vec3(0.1f, 0.0f, 0.0f), r.LandTimePosition + glm::vec3(0.1f, 0.0f, 0.0f),
                          color);
    DebugDrawLanding(lander, r);
  }
  if (full && DebugPrintExtra) {
    const float band = CorrectedOnTargetDistance(lander.GetTransform().Position(), target);
    quor::Log::Info(Describe(r, target, band) + " lt=" + Number(r.LandTime));
  }
  return r;
}

const AutoLander::LookAheadResult& AutoLander::Compare(const LookAheadResult& a, const LookAheadResult& b,
                                                       const glm::vec3& target, const Lander& lander) const {
  if (a.Lands()) {
    if (!b.Lands()) return a;
    return a.LandThrustTime + a.ThrustTime < b.LandThrustTime + b.ThrustTime ? a : b;
  }
  if (b.Lands()) return b;
  if (a.Dead != b.Dead) return a.Dead ? b : a;
  const float band = CorrectedOnTargetDistance(lander.GetTransform().Position(), target);
  const float da = TargetDistance(a.Position, target, band);
  const float db = TargetDistance(b.Position, target, band);
  if (da <= 0.0f && db <= 0.0f) {
    const bool slowA = glm::length(a.Velocity) < TargetSpeed;
    const bool slowB = glm::length(b.Velocity) < TargetSpeed;
    if (slowA != slowB) return slowA ? a : b;
    return a.ThrustTime < b.ThrustTime ? a : b;
  }
  return da < db ? a : b;
}

// With the defaults, at distance 10 the factor is 10 * 0.3 - 1 = 2 and the half width 1.6; it
// stays 0.8 up to about 6.7 and stops growing at 2.4. OnTargetDistanceMaxFactor must be at least
// 1, as std::clamp needs ordered bounds.
float AutoLander::CorrectedOnTargetDistance(const glm::vec3& landerPosition, const glm::vec3& target) const {
  const float widening = glm::distance(landerPosition, target) * OnTargetDistanceLinearFactor + OnTargetDistanceLinearOffset;
  return OnTargetDistance * std::clamp(widening, 1.0f, OnTargetDistanceMaxFactor);
}

float AutoLander::TargetDistance(const glm::vec3& position, const glm::vec3& target, float onTargetDistance) {
  return std::max(0.0f, std::abs(position.x - target.x) - onTargetDistance);
}

glm::vec3 AutoLander::Acceleration(const Lander& lander, bool left, bool right) {
  glm::vec3 a(0.0f);
  if (left) a += lander.LeftThruster * lander.Factor;
  if (right) a += lander.RightThruster * lander.Factor;
  return a;
}

void AutoLander::TryLanding(const Lander& lander, LookAheadResult& result, const glm::vec3& target, bool left,
                            bool right) const {
  const quor::RigidBody* body = lander.Rigidbody.Get();
  if (!body) return;
  const Trajectory burn(result.Position, result.Velocity, body->Drag(),
                        quor::Physics::Gravity() + Acceleration(lander, left, right));
  const float t = burn.TimeToHeight(target.y);
  // Written so that a NaN gives up as well.
  if (!(std::isfinite(t) && t > quor::Time::FixedDeltaTime())) return;
  const float c = left || right ? t : 0.0f;
  // The thruster time left must cover the burn and the candidate's whole thrust time.
  // LandThrustTime starts at infinity, so the first burn passes the second test and later ones
  // must be shorter.
  if (!(lander.ThrusterTimeLeft() > c + result.ThrustTime && c < result.LandThrustTime)) return;
  const glm::vec3 p = burn.Position(t), v = burn.Velocity(t);
  // The plain OnTargetDistance applies here, without the widening, and the lander must not be
  // moving up.
  const bool accepted = std::abs(p.y - target.y) < 0.1f && TargetDistance(p, target, OnTargetDistance) <= 0.0f &&
                        v.y <= 0.0f && glm::length(v) <= TargetSpeed;
  if (!accepted) return;
  // These record the state where the burn starts, not the touchdown; DebugDrawLanding rebuilds the
  // path from them.
  result.LandTime = result.Time;
  result.LandThrustTime = c;
  result.LandThrustLeft = left;
  result.LandThrustRight = right;
  result.LandTimePosition = result.Position;
  result.LandTimeVelocity = result.Velocity;
}
