/*
 * Lays out coins and floating objects around an autopilot's flight plan. CreatePositions flies the
 * plan again and leaves a trail of capsule colliders, then finds places by casting random rays at
 * that trail and testing spheres around the hits. PositionObjects then shows pooled clones at the
 * places found. The test layers tell the plan's trail from that of an optional reference plan, and
 * a zero vector stands for "no place found" throughout the search.
 */
#include "flight/FloatCoinPositioner.h"

#include "core/Util.h"
#include "flight/Lander.h"
#include "flight/Trajectory.h"
#include "platform/app/Time.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Object.h"
#include "world/CoinGenerator.h"
#include "world/FloatGenerator.h"

QUOR_COMPONENT(FloatCoinPositioner);

namespace {

// Both the height from which the downward rays start and the length of the rays, so rays from
// either end cover y from 0 to 40.
constexpr float RayHeight = 40.0f;
constexpr float SweepLength = 40.0f;

// Layer 3 gives bit 3, the mask 8.
uint32_t MaskOf(int layer) { return 1u << layer; }

}  // namespace

void FloatCoinPositioner::Fields(quor::FieldVisitor& f) {
  BaseComponent::Fields(f);
  f("CoinCount", CoinCount);
  f("FloatCount", FloatCount);
  f("Tries", Tries);
  f("CoinStartMargin", CoinStartMargin);
  f("CoinEndMargin", CoinEndMargin);
  f("FloatStartMargin", FloatStartMargin);
  f("FloatEndMargin", FloatEndMargin);
  f("FloatRadiusFactor", FloatRadiusFactor);
  f("Seed", Seed);
}

void FloatCoinPositioner::OnWake() {
  Init();
  for (quor::Component* generator : {static_cast<quor::Component*>(FloatGenerator.Get()),
                                     static_cast<quor::Component*>(CoinGenerator.Get())}) {
    // A generator that is already off is not recorded, so OnTeardown does not switch on something
    // this component never switched off.
    if (!generator || !generator->Enabled()) continue;
    generator->SetEnabled(false);
    disabled.emplace_back(generator);
  }
}

void FloatCoinPositioner::OnTeardown() {
  for (const auto& generator : disabled) {
    if (generator) generator->SetEnabled(true);
  }
  disabled.clear();
}

// Creates only the roots that are missing, so it can run again, as it must after Clean before new
// colliders are made.
void FloatCoinPositioner::Init() {
  // The leading :: picks the class, which the member of the same name hides in this scope.
  FloatGenerator = quor::Object::FindFirst<::FloatGenerator>(true);
  CoinGenerator = quor::Object::FindFirst<::CoinGenerator>(true);
  Lander = quor::Object::FindFirst<::Lander>(true);
  if (!TempColliders) TempColliders = quor::Object::Create("TempColliders");
  if (!TempFloats) TempFloats = quor::Object::Create("TempFloats");
  if (!TempCoins) TempCoins = quor::Object::Create("TempCoins");
  testLayer = quor::Layers::NameToLayer("LanderTest");
  test2Layer = quor::Layers::NameToLayer("LanderTest2");
}

void FloatCoinPositioner::OnFrame() {
  const auto* pilot = GetComponent<AutoLander2>();
  // Without a finished plan the previous layout stays on show.
  if (!pilot || !pilot->CurrentFlightPlan.Result || !Lander) return;
  std::vector<glm::vec3> coinPositions, floatPositions;
  CreatePositions(pilot->CurrentFlightPlan, coinPositions, floatPositions, nullptr);
  PositionObjects(coinPositions, coins, CoinTemplate(), TempCoins.Get());
  PositionObjects(floatPositions, floats, FloatTemplate(), TempFloats.Get());
}

const quor::Object* FloatCoinPositioner::CoinTemplate() const { return CoinGenerator ? CoinGenerator->Prefab() : nullptr; }
const quor::Object* FloatCoinPositioner::FloatTemplate() const {
  return FloatGenerator ? FloatGenerator->Prefab() : nullptr;
}

// Half the x extent of the first collider found in the prototype, or 0 without a prototype or
// collider.
float FloatCoinPositioner::HalfWidth(const quor::Object* prototype) {
  const auto* collider = prototype ? prototype->GetComponentInChildren<quor::Collider>(true) : nullptr;
  return collider ? collider->GetBounds().Extents.x : 0.0f;
}

float FloatCoinPositioner::RandomRange(float min, float max) {
  return min + static_cast<float>(random.NextDouble()) * (max - min);
}

// Appends to the two lists without clearing them, and may add fewer entries than the counts ask
// for when the tries run out.
void FloatCoinPositioner::CreatePositions(const AutoLander2::FlightPlan& plan, std::vector<glm::vec3>& coinPositions,
                                          std::vector<glm::vec3>& floatPositions,
                                          const AutoLander2::FlightPlan* referencePlan) {
  // Seeding again on every call makes the same plan draw the same numbers, so the layout does not
  // jump from frame to frame.
  random = SearchRandom(static_cast<uint64_t>(Seed));
  // The clones from the last call share testLayer with the trail; left active, they would catch
  // the rays meant for it.
  for (auto* list : {&colliders, &coins, &floats}) {
    for (auto& o : *list) {
      if (o) o->SetActive(false);
    }
  }
  // Shared by both calls, so the reference plan takes the colliders after those of the main plan
  // instead of moving them.
  int index = 0;
  GenerateColliders(plan, testLayer, index);
  if (referencePlan) GenerateColliders(*referencePlan, test2Layer, index);
  for (int i = 0; i < CoinCount; ++i) {
    const glm::vec3 p = PositionCoin(plan);
    if (p != glm::vec3(0.0f)) coinPositions.push_back(p);
  }
  for (int i = 0; i < FloatCount; ++i) {
    const glm::vec3 p = PositionFloat(plan);
    if (p != glm::vec3(0.0f)) floatPositions.push_back(p);
  }
  // The trail is needed only during the search; it goes back to the pool inactive.
  for (auto& o : colliders) {
    if (o) o->SetActive(false);
  }
}

// Steps through the flight at the physics rate and puts a collider at each point reached. Does
// nothing without a plan result or a lander.
void FloatCoinPositioner::GenerateColliders(const AutoLander2::FlightPlan& plan, int layer, int& index) {
  if (!plan.Result || !Lander) return;
  const AutoLander2::FlightPlanResult& r = *plan.Result;
  const float s = quor::Time::FixedDeltaTime();
  const float drag = Lander->Rigidbody ? Lander->Rigidbody->Drag() : 0.0f;
  glm::vec3 p = r.StartPosition, v = r.StartVelocity;
  const auto& segments = plan.Segments();
  // One turn more than there are segments: the last has no thrust and covers the free fall after
  // the final segment.
  for (size_t i = 0; i <= segments.size(); ++i) {
    const bool tail = i == segments.size();
    const AutoLander2::Thrust segment = tail ? AutoLander2::Thrust(0, false, false) : segments[i];
    const Trajectory trajectory(p, v, drag, Lander->Acceleration(segment.Left, segment.Right));
    const float duration = tail ? r.FreefallTime : static_cast<float>(segment.Frames) * s;
    glm::vec3 position = trajectory.Position(0.0f), velocity = trajectory.Velocity(0.0f);
    for (float t = 0.0f; t <= duration; t += s) {
      trajectory.Step(position, velocity);
      quor::Object* collider = GetCollider(index);
      collider->GetTransform().SetPosition(position);
      collider->SetLayer(layer);
      collider->SetActive(true);
    }
    // The next segment starts from the trajectory evaluated at the exact duration, not from the
    // stepped values, because the loop steps past the end.
    p = trajectory.Position(duration);
    v = trajectory.Velocity(duration);
  }
}

// Hands out the pooled collider at index and moves index on. A slot whose object is gone is filled
// anew. index must not exceed the pool's size, which holds as it grows by one per call.
quor::Object* FloatCoinPositioner::GetCollider(int& index) {
  if (index < static_cast<int>(colliders.size()) && colliders[index]) return colliders[index++].Get();
  quor::Object* object = quor::Object::Create("Collider", &TempColliders->GetTransform());
  auto* capsule = object->AddComponent<quor::CapsuleCollider>();
  // The lander's own capsule shape makes the trail as wide as the space the lander sweeps in
  // flight.
  if (const auto* shape = Lander ? Lander->GetComponent<quor::CapsuleCollider>() : nullptr) {
    capsule->SetCenter(shape->Center());
    capsule->SetRadius(shape->Radius());
    capsule->SetHeight(shape->Height());
    capsule->SetDirection(shape->Direction());
  }
  object->SetLayer(testLayer);
  if (index < static_cast<int>(colliders.size())) colliders[index] = object;
  else colliders.emplace_back(object);
  ++index;
  return object;
}

// Picks a random x between the margins and returns where a vertical ray meets the plan's trail.
// With a start at 10, a target at 50 and margins of 2, x lies between 12 and 48. Needs a plan with
// a result.
glm::vec3 FloatCoinPositioner::GetPosition(const AutoLander2::FlightPlan& plan, float startMargin, float endMargin) {
  const AutoLander2::FlightPlanResult& r = *plan.Result;
  const float from = r.StartPosition.x + startMargin, to = r.TargetPosition.x - endMargin;
  const float x = from + (to - from) * RandomRange(0.0f, 1.0f);
  // Rays from above find the upper side of the trail and rays from below its lower side.
  const bool fromAbove = random.Next(0, 2) == 1;
  const glm::vec3 origin(x, fromAbove ? RayHeight : 0.0f, 0.0f);
  const glm::vec3 direction(0.0f, fromAbove ? -1.0f : 1.0f, 0.0f);
  quor::RaycastHit hit;
  if (!quor::Physics::Raycast(origin, direction, hit, RayHeight, MaskOf(testLayer))) return glm::vec3(0.0f);
  return hit.Point;
}

glm::vec3 FloatCoinPositioner::PositionCoin(const AutoLander2::FlightPlan& plan) {
  const float r = HalfWidth(CoinTemplate());
  for (int i = 0; i < Tries; ++i) {
    const glm::vec3 p = GetPosition(plan, CoinStartMargin, CoinEndMargin);
    // The hit lies on the plan's own trail, so testLayer is left out of the test. Everything else
    // counts as blocked, the reference trail included.
    if (p == glm::vec3(0.0f) || quor::Physics::CheckSphere(p, r, ~MaskOf(testLayer))) continue;
    return p;
  }
  return glm::vec3(0.0f);
}

glm::vec3 FloatCoinPositioner::PositionFloat(const AutoLander2::FlightPlan& plan) {
  const float r = HalfWidth(FloatTemplate()) * FloatRadiusFactor;
  for (int i = 0; i < Tries; ++i) {
    const glm::vec3 p = GetPosition(plan, FloatStartMargin, FloatEndMargin);
    if (p == glm::vec3(0.0f)) continue;
    // Starting at the trail, tries points ever further above and below it in steps of 0.1, up to
    // twice the radius. A radius of 0 leaves the loop without a turn, so no place is found.
    for (float o = 0.0f; o < 2.0f * r; o += 0.1f) {
      for (const glm::vec3& q : {p + glm::vec3(0.0f, o, 0.0f), p - glm::vec3(0.0f, o, 0.0f)}) {
        // Here the plan's trail does block, since a float must stay clear of the flight; only the
        // reference trail is ignored.
        if (!quor::Physics::CheckSphere(q, r, ~MaskOf(test2Layer)) && GoodFloatPosition(q, r)) return q;
      }
    }
  }
  return glm::vec3(0.0f);
}

// Accepts a place when a sphere moved from it meets the plan's trail both to the right and above,
// or else to the left. This keeps the float beside the path rather than somewhere the flight does
// not pass.
bool FloatCoinPositioner::GoodFloatPosition(const glm::vec3& q, float r) const {
  const uint32_t mask = MaskOf(testLayer);
  quor::RaycastHit hit;
  auto sweep = [&](const glm::vec3& direction) { return quor::Physics::SphereCast(q, r, direction, hit, SweepLength, mask); };
  return (sweep({1, 0, 0}) && sweep({0, 1, 0})) || sweep({-1, 0, 0});
}

// Fills the cache from the front: existing clones are moved, missing ones are made when there is a
// prototype and a root, and clones beyond the number shown are hidden, not destroyed.
void FloatCoinPositioner::PositionObjects(const std::vector<glm::vec3>& positions,
                                          std::vector<quor::Ref<quor::Object>>& cache, const quor::Object* prototype,
                                          quor::Object* root) {
  size_t shown = 0;
  for (const glm::vec3& p : positions) {
    if (shown < cache.size() && cache[shown]) {
      cache[shown]->GetTransform().SetPosition(p);
      cache[shown]->SetActive(true);
    } else if (prototype && root) {
      quor::Object* clone = quor::Object::Instantiate(*prototype, &root->GetTransform());
      clone->GetTransform().SetPosition(p);
      // On testLayer a clone is ignored by the coin test, which leaves that layer out.
      Util::ChangeLayer(clone->GetTransform(), testLayer);
      clone->SetActive(true);
      if (shown < cache.size()) cache[shown] = clone;
      else cache.emplace_back(clone);
    } else {
      continue;
    }
    ++shown;
  }
  for (size_t i = shown; i < cache.size(); ++i) {
    if (cache[i]) cache[i]->SetActive(false);
  }
}

// Drops the pools along with the roots, since the pooled objects were created under them and go
// with them.
void FloatCoinPositioner::Clean() {
  colliders.clear();
  coins.clear();
  floats.clear();
  for (auto* root : {&TempColliders, &TempFloats, &TempCoins}) {
    if (*root) quor::Object::Destroy(root->Get());
    *root = nullptr;
  }
}
