/*
 * Moves the camera rig so that a set of points of interest stays in view. Target gathers those
 * points, picks a depth that holds them and corrects the position for the rig's tilt; the physics
 * step then glides toward the result, and the frame step adds gyroscope tilt without moving the
 * view's centre. Measuring is done by really moving the rig and reading its camera, so Target
 * saves the position and puts it back. CustomMovement, or a game that is not ready, stops both the
 * glide and the tilt.
 */
#include "flight/MainCamera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Game.h"
#include "core/GameVars.h"
#include "core/SaveGame.h"
#include "core/Util.h"
#include "flight/Lander.h"
#include "platform/anim/Animation.h"
#include "platform/app/Random.h"
#include "platform/app/Time.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Object.h"
#include "world/CameraView.h"
#include "world/PrefabGenerator.h"
#include "world/PrefabGeneratorInstance.h"
#include "world/WorldGenerator.h"

QUOR_COMPONENT(MainCamera);

namespace {

bool IsZero(const glm::vec3& v) { return v == glm::vec3(0.0f); }

glm::vec3 PlatformPosition(int n) {
  // A zero vector stands for "no position", and callers test for it with IsZero.
  return WorldGenerator::HasInstance() ? WorldGenerator::Instance().GetInstancePosition(n) : glm::vec3(0.0f);
}

}  // namespace

void MainCamera::Fields(quor::FieldVisitor& f) {
  f("MinY", MinY);
  f("LastPlatformMinY", LastPlatformMinY);
  f("MaxSpeed", MaxSpeed);
  f("MaxZSpeed", MaxZSpeed);
  f("SmoothTime", SmoothTime);
  f("MinZ", MinZ);
  f("LastPlatformMinZ", LastPlatformMinZ);
  f("ZFactor", ZFactor);
  f("OnPlatformDownMargin", OnPlatformDownMargin);
  f("Camera", Camera);
  f("HorizontalFov", HorizontalFov);
  f("CustomTarget", CustomTarget);
  f("CustomTargetDelta", CustomTargetDelta);
  f("CustomMovement", CustomMovement);
  f("CustomInterests", CustomInterests);
  f("InterestInCoinsAndSelfies", InterestInCoinsAndSelfies);
  f("GeneratorInterests", GeneratorInterests);
  f("RotationRange", RotationRange);
  f("RotationFactor", RotationFactor);
}

void MainCamera::OnWake() {
  if (!Camera) Camera = GetObject().GetComponentInChildren<quor::Camera>(true);
  if (!HorizontalFov) HorizontalFov = GetObject().GetComponentInChildren<CameraHorizontalFov>(true);
  startRotation_ = GetTransform().Rotation();
  // The world driver and the lander reach the rig through these.
  quor::Ref<MainCamera> self(this);
  // The callback outlives this call, so it holds a Ref and answers nullopt once the rig or its
  // camera is gone. Teardown clears it.
  CameraView::Stretch = [self](float z) -> std::optional<std::pair<float, float>> {
    if (!self || !self->Camera) return std::nullopt;
    const quor::Bounds b = z == 0.0f ? self->GamePlaneBounds() : self->GamePlaneBoundsAt(z);
    return std::make_pair(b.Min().x, b.Max().x);
  };
}

void MainCamera::OnTeardown() {
  CameraView::Stretch = nullptr;
}

void MainCamera::OnBegin() {
  // Comes before Target, which measures what the camera sees.
  if (HorizontalFov) HorizontalFov->Apply();
  GetTransform().SetPosition(Target());
}

glm::vec3 MainCamera::Target() {
  if (quor::Object* custom = CustomTarget.Get()) return custom->GetTransform().Position() + CustomTargetDelta;
  Lander* lander = Game::HasInstance() ? Game::Instance().CurrentLander.Get() : nullptr;
  quor::Transform& rig = GetTransform();
  if (!lander) return rig.Position();

  // The helpers below move the rig as they measure, so every path from here must reach the
  // restoring SetPosition at the end.
  const glm::vec3 saved = rig.Position();
  const glm::vec3 l = lander->GetTransform().Position();
  SaveGame& save = SaveGame::Instance();
  const int platform = save.LanderPlatform();
  const bool lastPlatform = platform == GameVars::LastPlatform;
  interests_.clear();
  glm::vec3 answer;
  if (platform <= 1) {
    // Up to platform 1 the rig simply follows the lander and keeps its present depth.
    answer = CorrectedTarget(l.x, l.y, saved.z);
  } else {
    CollectInterests(l, lastPlatform);
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const auto& p : interests_) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    const float x = (lo.x + hi.x) * 0.5f;
    const float y = (lo.y + hi.y) * 0.5f;

    const glm::vec3 c = PlatformPosition(platform);
    const glm::vec3 n = PlatformPosition(platform + 1);
    float z;
    if (!IsZero(c) && !IsZero(n)) {
      const float fov = HorizontalFov ? HorizontalFov->HorizontalFieldOfView : 90.0f;
      // The preferred depth grows with the gap between the platforms. With a gap of 20, a ZFactor
      // of 1.5 and a field of view of 90 degrees, the tangent is 1 and z is -30.
      z = -ZFactor * glm::distance(c, n) / std::tan(fov / 2.0f * static_cast<float>(M_PI) / 180.0f);
    } else {
      z = MinZ * 0.5f;
    }

    if (lastPlatform) {
      z = LastPlatformMinZ;
    } else if (!ContainsAll(x, y, MinZ, interests_)) {
      // Not even the farthest depth holds everything, so searching for a nearer one is pointless.
      z = MinZ;
    } else if (!ContainsAll(x, y, z, interests_)) {
      // Halves the range between a depth that is too near and one that fits. From -30 and -200 the
      // first try is -115, and seven rounds narrow the 170 units to about 1.3.
      float outside = z;  // does not fit
      float inside = MinZ;  // fits
      for (int i = 0; i < 7; ++i) {
        const float mid = (outside + inside) * 0.5f;
        if (ContainsAll(x, y, mid, interests_)) inside = mid;
        else outside = mid;
      }
      z = (outside + inside) * 0.5f;
    }
    // More negative is farther away, so this max caps the distance: a z of -300 becomes -200 with
    // the default MinZ.
    z = std::max(MinZ, z);
    answer = CorrectedTarget(x, y, z);
  }
  rig.SetPosition(saved);
  return answer;
}

// Fills interests_, which Target has just cleared, and is reached only when Game has a current
// lander. Coins and colliders count only if the next platform has a position and they lie between
// the two platforms in x.
void MainCamera::CollectInterests(const glm::vec3& lander, bool lastPlatform) {
  interests_.push_back(lander);
  for (const auto& t : CustomInterests) {
    if (quor::Object* o = t.Get()) {
      const glm::vec3 p = o->GetTransform().Position();
      // Flattened onto the game plane, because ContainsAll rejects points whose z is more than 1
      // away from it.
      interests_.emplace_back(p.x, p.y, 0.0f);
    }
  }
  const int platform = SaveGame::Instance().LanderPlatform();
  const glm::vec3 n = PlatformPosition(platform + 1);
  const glm::vec3 c = PlatformPosition(platform);
  if (!IsZero(n)) {
    interests_.push_back(n);
    if (InterestInCoinsAndSelfies) {
      for (const auto& g : GeneratorInterests) {
        PrefabGenerator* generator = g.Get();
        if (!generator) continue;
        for (const auto& instance : generator->CurrentInstances) {
          if (!instance) continue;
          const glm::vec3 p = instance->GetTransform().Position();
          if (c.x < p.x && p.x <= n.x) interests_.push_back(p);
        }
      }
      for (const auto& ref : colliderInterests_) {
        quor::Collider* collider = ref.Get();
        if (!collider) continue;
        const quor::Bounds b = collider->GetBounds();
        if (c.x <= b.Center.x && b.Center.x < n.x) {
          interests_.push_back(b.Min());
          // Both corners go in so the whole collider is framed, with one unit of headroom above
          // it.
          interests_.push_back(b.Max() + glm::vec3(0, 1, 0));
        }
      }
    }
  }
  if (Game::Instance().OnPlatform) interests_.push_back(lander - glm::vec3(0, OnPlatformDownMargin, 0));
  // There may be no next platform to frame here, so a point 10 ahead of the lander at height 5
  // widens the view.
  if (lastPlatform) interests_.emplace_back(lander.x + 10.0f, 5.0f, lander.z);
}

// Finds the rig position whose view is centred on x, y, since a tilted camera looks past its own
// position. If a rig at y 10 sees a centre at 7, it goes up 3 to 13. Should the view's bottom then
// be 2 with a MinY of 3.39, it rises another 1.39. Leaves the rig moved.
glm::vec3 MainCamera::CorrectedTarget(float x, float y, float z) {
  quor::Transform& rig = GetTransform();
  rig.SetPosition({x, y, z});
  quor::Bounds view = GamePlaneBounds();
  const glm::vec2 o = glm::vec2(x, y) - glm::vec2(view.Center);
  rig.SetPosition({x + o.x, y + o.y, z});
  view.Center += glm::vec3(o, 0.0f);
  const bool last = Game::HasInstance() && SaveGame::Instance().LanderPlatform() == GameVars::LastPlatform;
  const float m = last ? LastPlatformMinY : MinY;
  const float bottom = view.Min().y;
  const float raise = m > bottom ? m - bottom : 0.0f;
  return {x + o.x, y + o.y + raise, z};
}

bool MainCamera::ContainsAll(float x, float y, float z, const std::vector<glm::vec3>& points) {
  const glm::vec3 at = CorrectedTarget(x, y, z);
  GetTransform().SetPosition(at);
  quor::Bounds view = GamePlaneBounds();
  // The measured view is flat, so without some depth a point slightly off the plane would count as
  // outside.
  view.Extents.z = 1.0f;
  for (const auto& p : points) {
    // Each point needs one unit of room on all four sides, so nothing sits right on the screen's
    // edge.
    for (const glm::vec3 d : {glm::vec3(0, 1, 0), glm::vec3(0, -1, 0), glm::vec3(-1, 0, 0), glm::vec3(1, 0, 0)}) {
      if (!view.Contains(p + d)) return false;
    }
  }
  return true;
}

void MainCamera::JumpToTarget() {
  GetTransform().SetPosition(Target());
  // Otherwise the next glide would start with the speed from before the jump.
  currentVelocity_ = glm::vec3(0.0f);
}

glm::vec3 MainCamera::ViewportPointInGamePlane(const glm::vec2& viewport) const {
  const quor::Ray ray = Camera->ViewportPointToRay(viewport);
  // Follows the ray to z = 0: from z -30 with a direction z of 0.6 that takes 50 lengths. The ray
  // must not run parallel to the plane, and Camera must be set.
  return ray.Origin + ray.Direction * (-ray.Origin.z / ray.Direction.z);
}

quor::Bounds MainCamera::GamePlaneBounds() const {
  quor::Camera* camera = Camera.Get();
  if (!camera) return {};
  if (camera->Orthographic) {
    const glm::vec3 centre = camera->ViewportToWorldPoint({0.5f, 0.5f, 0.0f});
    const glm::vec3 corner = camera->ViewportToWorldPoint({1.0f, 1.0f, 0.0f});
    const glm::vec3 size = (corner - centre) * 2.0f;
    return quor::Bounds(glm::vec3(centre.x, centre.y, 0.0f), glm::abs(glm::vec3(size.x, size.y, 0.0f)));
  }
  glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  // A tilted camera sees a slanted shape on the plane, so all four corners are needed for the box
  // around it.
  for (const glm::vec2 corner : {glm::vec2(0, 0), glm::vec2(0, 1), glm::vec2(1, 0), glm::vec2(1, 1)}) {
    const glm::vec3 p = ViewportPointInGamePlane(corner);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  lo.z = hi.z = 0.0f;
  return quor::Bounds::FromMinMax(lo, hi);
}

quor::Bounds MainCamera::GamePlaneBoundsAt(float z) const {
  quor::Camera* camera = Camera.Get();
  if (!camera) return {};
  glm::vec3 centre = camera->ViewportToWorldPoint({0.5f, 0.5f, camera->NearClipPlane});
  centre.z = z;
  // The depth along the view is measured at the screen's centre, and both edges are then taken at
  // that same depth.
  const float depth = camera->WorldToViewportPoint(centre).z;
  const float left = camera->ViewportToWorldPoint({0.0f, 1.0f, depth}).x;
  const float right = camera->ViewportToWorldPoint({1.0f, 0.0f, depth}).x;
  return quor::Bounds::FromMinMax({std::min(left, right), 0.0f, z}, {std::max(left, right), 0.0f, z});
}

void MainCamera::OnPhysicsStep() {
  if (CustomMovement || !Game::HasInstance() || !Game::Instance().Ready) return;
  const glm::vec3 target = Target();
  // Copied before the first SmoothDamp changes it, so both runs start alike. Depth may move at
  // MaxZSpeed while x and y keep to MaxSpeed, and only the first run's velocity carries over to
  // the next step.
  glm::vec3 velocityCopy = currentVelocity_;
  const glm::vec3 start = GetTransform().Position();
  const float dt = quor::Time::FixedDeltaTime();
  const glm::vec3 xy = quor::Mathf::SmoothDamp(start, target, currentVelocity_, SmoothTime, MaxSpeed, dt);
  const glm::vec3 z = quor::Mathf::SmoothDamp(start, target, velocityCopy, SmoothTime, MaxZSpeed, dt);
  GetTransform().SetPosition({xy.x, xy.y, z.z});
}

void MainCamera::OnFrame() {
  // Must be read before the rotation changes, as the shift at the end brings the view back to this
  // centre.
  const glm::vec3 before = GamePlaneBounds().Center;
  if (CustomMovement || !Game::HasInstance() || !Game::Instance().Ready) return;
  const quor::Gyroscope& gyro = quor::Input::Current().Gyro;
  if (gyro.Enabled) {
    glm::vec3 step(0.0f);
    if (previousGyro_) {
      // previousGyro_ already holds the inverse of the last attitude, so the product is the turn
      // since that frame. The first frame has none and adds no step.
      const glm::quat r = *previousGyro_ * gyro.Attitude;
      const glm::vec3 back(0, 0, -1), right(1, 0, 0);
      const glm::vec3 turnedBack = r * back;
      const glm::vec3 turnedRight = r * right;
      step.x = Util::AngleInPlane(turnedBack, back, {0, 1, 0});
      step.y = Util::AngleInPlane(turnedBack, back, {1, 0, 0});
      step.z = Util::AngleInPlane(turnedRight, right, {0, 0, 1});
    }
    rotationOffset_ += step * RotationFactor;
    previousGyro_ = glm::inverse(gyro.Attitude);
  }
  // Clamping the stored offset discards any excess, so turning back takes effect at once. With a
  // range of 5, 4.8 + 0.6 is kept as 5. The default range of zero allows no tilt.
  rotationOffset_ = glm::clamp(rotationOffset_, -RotationRange, RotationRange);
  const glm::quat tilt = glm::angleAxis(glm::radians(rotationOffset_.x), glm::vec3(0, 1, 0)) *
                         glm::angleAxis(glm::radians(rotationOffset_.y), glm::vec3(1, 0, 0)) *
                         glm::angleAxis(glm::radians(rotationOffset_.z), glm::vec3(0, 0, -1));
  // Built from the starting rotation each time, so rounding errors do not pile up in the rig.
  GetTransform().SetRotation(tilt * startRotation_);
  const glm::vec3 after = GamePlaneBounds().Center;
  GetTransform().Translate(before - after);
}

void MainCamera::AddColliderInterests(quor::Collider& collider) { colliderInterests_.emplace_back(&collider); }

void MainCamera::RemoveColliderInterests(quor::Collider& collider) {
  // Removes every entry for the collider, even if it was added more than once.
  std::erase_if(colliderInterests_, [&](const quor::Ref<quor::Collider>& r) { return r.Get() == &collider; });
}

void MainCamera::Shake() { PlayClip(quor::Random::Value() > 0.5f ? "shake1" : "shake2"); }
void MainCamera::ShakeAbsorb() { PlayClip("shake3"); }

void MainCamera::PlayClip(const char* name) {
  if (auto* animation = GetObject().GetComponentInChildren<quor::Animation>()) animation->Play(name);
}
