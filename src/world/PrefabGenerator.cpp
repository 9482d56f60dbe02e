/*
 * Makes a list of x positions spaced by noise and keeps pooled clones of a template standing at
 * those inside a moving window. The positions are made on another thread from OnWake on and
 * collected by TakePositions at first need. In Generate, StartWindow clears the keep flags and
 * indexes what stands, KeepPlaced or TakeInstance with Number then serves the positions in range,
 * and PoolUnkept pools whatever was not flagged. Positions and the last window are held in
 * absolute x, instances in current x, which is absolute x minus the world offset.
 */
#include "world/PrefabGenerator.h"

#include <algorithm>
#include <cmath>

#include "core/Game.h"
#include "platform/app/Log.h"
#include "platform/math/Mathf.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"
#include "world/BaseTerrainGenerator.h"
#include "world/PrefabInterface.h"
#include "world/ReoffsetObject.h"
#include "world/WorldCustomizer.h"
#include "world/WorldGenerator.h"

void PrefabGenerator::Fields(quor::FieldVisitor& f) {
  Component::Fields(f);
  f("Ranges", Ranges);
  f("ExtraBounds", ExtraBounds);
  f("Offset", Offset);
  f("MaxAngle", MaxAngle);
  f("Angle", Angle);
  f("MaxAngleFactor", MaxAngleFactor);
  f("Seed", Seed);
}

void PrefabGenerator::OnWake() {
  // Thousands of noise samples along the whole loop: made off the frame with a noise of
  // their own, and waited for where they are first needed. A noise of another kind (a
  // test's) is used here and now.
  CreateNoise();
  const auto* perlin = dynamic_cast<const quor::PerlinNoise*>(Noise.get());
  if (!perlin) {
    GeneratePositions();
    return;
  }
  // The ranges and settings are copied in, so the thread touches no member; its result comes back
  // only through the future.
  making_ = std::async(std::launch::async, [ranges = Ranges, settings = perlin->GetSettings()] {
    Made made;
    made.complete = MakePositions(ranges, quor::PerlinNoise(settings), made.positions);
    return made;
  });
}

void PrefabGenerator::OnBegin() {
  Clear();
  CreateNoise();
}

int PrefabGenerator::WorldOffset() { return Game::HasInstance() ? Game::Instance().Offset : 0; }

quor::Object* PrefabGenerator::LookTemplate(quor::Ref<quor::Object> WorldCustomizer::*look,
                                           quor::Ref<quor::Object> Game::*byDefault) {
  if (!Game::HasInstance()) return nullptr;
  const Game& game = Game::Instance();
  if (const WorldCustomizer* current = game.CurrentCustomizer(); current && (current->*look)) return (current->*look).Get();
  return (game.*byDefault).Get();
}

void PrefabGenerator::CreateNoise() {
  // A noise set beforehand is kept, and Seed counts only when the noise is made here.
  if (Noise) return;
  Noise = std::make_unique<quor::PerlinNoise>(quor::PerlinNoise::Settings{.Frequency = 1000.0, .Seed = Seed});
}

float PrefabGenerator::Noise01(float x) {
  // Positions are made at wake, before the start step would make the noise.
  CreateNoise();
  return Noise01(*Noise, x);
}

float PrefabGenerator::Noise01(const quor::NoiseModule& noise, float x) {
  const double n = noise.GetValue(x / 2560.0f, 0.0, 0.0);
  // A noise of 0.234 goes through 12.34 and 2.34 back to 0.234. fmod keeps the sign, so noise
  // below -1 comes out negative, which MakePositions clamps.
  return static_cast<float>(std::fmod((n + 1.0) * 10.0, 10.0)) / 10.0f;
}

bool PrefabGenerator::MakePositions(const std::vector<GenerationRange>& ranges, const quor::NoiseModule& noise,
                                    std::vector<float>& out) {
  out.clear();
  // The result is not sorted afterwards, so the ranges must ascend without overlapping for FindX's
  // bisection to hold.
  for (const GenerationRange& range : ranges) {
    for (float x = range.StartX; x < range.EndX;) {
      out.push_back(x);
      // Distances of 10 to 20 and a noise of 0.25 give a step of 12.5.
      const float step = quor::Mathf::LerpUnclamped(range.Distance.Min, range.Distance.Max,
                                                    quor::Mathf::Clamp01(Noise01(noise, x)));
      // A step of zero or less would never reach EndX; the positions made so far stay in out.
      if (step <= 0.0f) return false;
      x += step;
    }
  }
  return true;
}

void PrefabGenerator::GeneratePositions() {
  // Positions made here and now replace any still being made.
  if (making_.valid()) making_.wait();
  // Dropping the future makes valid() false, so TakePositions cannot later overwrite the positions
  // made here with the thread's.
  making_ = {};
  CreateNoise();
  if (!MakePositions(Ranges, *Noise, positions_)) quor::Log::Error("PrefabGenerator with 0 distance");
}

void PrefabGenerator::TakePositions() const {
  if (!making_.valid()) return;
  // get() leaves the future invalid, so the result is taken once and later calls return above.
  Made made = making_.get();
  positions_ = std::move(made.positions);
  if (!made.complete) quor::Log::Error("PrefabGenerator with 0 distance");
}

const std::vector<float>& PrefabGenerator::Positions() const {
  TakePositions();
  return positions_;
}

glm::vec3 PrefabGenerator::GetInstancePosition(int n) const {
  const PrefabGeneratorInstance* instance = Placed(n);
  return instance ? instance->GetTransform().Position() : glm::vec3(0.0f);
}

quor::Object* PrefabGenerator::GetInstance(int n) const {
  PrefabGeneratorInstance* instance = Placed(n);
  return instance ? &instance->GetObject() : nullptr;
}

PrefabGeneratorInstance* PrefabGenerator::Placed(int n) const {
  for (auto& instance : CurrentInstances) {
    if (instance && instance->Index == n) return instance.Get();
  }
  return nullptr;
}

bool PrefabGenerator::CanPlaceInstance(float) { return true; }

glm::vec3 PrefabGenerator::GetPositionAtX(float x) {
  float height = 0.0f;
  if (WorldGenerator::HasInstance()) {
    if (auto& terrain = WorldGenerator::Instance().BaseTerrain) height = terrain->HeightAt(x);
  }
  return {x, height, 0.0f};
}

bool PrefabGenerator::KeepAlive(int n) {
  PrefabGeneratorInstance* instance = Placed(n);
  if (!instance) return false;
  instance->KeepAlive = true;
  return true;
}

void PrefabGenerator::ClearKeepAlive() {
  for (auto& instance : CurrentInstances) {
    if (instance) instance->KeepAlive = false;
  }
}

void PrefabGenerator::StartWindow(int first, int last) {
  windowFirst_ = first;
  // Numbers 4 to 8 need 5 slots, number 6 taking slot 2; the max keeps a reversed span from
  // turning into a huge size.
  windowPlaced_.assign(static_cast<size_t>(std::max(0, last - first + 1)), nullptr);
  for (auto& ref : CurrentInstances) {
    PrefabGeneratorInstance* instance = ref.Get();
    if (!instance) continue;
    instance->KeepAlive = false;
    const int i = instance->Index - first;
    // The first of a number is the one Placed finds.
    if (i >= 0 && i < static_cast<int>(windowPlaced_.size()) && !windowPlaced_[static_cast<size_t>(i)]) {
      windowPlaced_[static_cast<size_t>(i)] = instance;
    }
  }
}

bool PrefabGenerator::KeepPlaced(int n) {
  const int i = n - windowFirst_;
  // Outside the indexed span the linear search of Placed still answers.
  if (i < 0 || i >= static_cast<int>(windowPlaced_.size())) return KeepAlive(n);
  PrefabGeneratorInstance* instance = windowPlaced_[static_cast<size_t>(i)];
  if (!instance || !instance->IsAlive()) return false;
  instance->KeepAlive = true;
  return true;
}

void PrefabGenerator::PoolUnkept() {
  // In place: the kept ones move down, the rest go to the pool; the dead are dropped.
  size_t kept = 0;
  for (size_t i = 0; i < CurrentInstances.size(); ++i) {
    PrefabGeneratorInstance* instance = CurrentInstances[i].Get();
    if (!instance) continue;
    if (instance->KeepAlive) {
      if (kept != i) CurrentInstances[kept] = std::move(CurrentInstances[i]);
      ++kept;
      continue;
    }
    InstancePool.push_back(std::move(CurrentInstances[i]));
    instance->GetObject().SetActive(false);
  }
  CurrentInstances.resize(kept);
  // The index holds raw pointers meant for one window; once it is empty, KeepPlaced falls back to
  // searching.
  windowPlaced_.clear();
}

// Takes from the back of the pool, dropping entries whose object is gone, and clones only when
// none is left. A pooled instance still has its old number and place until the caller sets them,
// and it is in neither list until Number adds it.
PrefabGeneratorInstance* PrefabGenerator::TakeInstance(bool activateClone) {
  while (!InstancePool.empty()) {
    PrefabGeneratorInstance* instance = InstancePool.back().Get();
    InstancePool.pop_back();
    if (!instance) continue;
    instance->GetObject().SetActive(true);
    return instance;
  }
  quor::Object* prefab = Prefab();
  if (!prefab) return nullptr;
  const quor::Transform& t = prefab->GetTransform();
  quor::Object* clone = quor::Object::Instantiate(*prefab, t.Position(), t.Rotation(), &GetTransform());
  auto* instance = clone->AddComponent<PrefabGeneratorInstance>();
  // Generated objects stand at current world x already: they follow later shifts only.
  clone->AddComponent<ReoffsetObjectWithoutStart>();
  if (activateClone) clone->SetActive(true);
  return instance;
}

void PrefabGenerator::Number(PrefabGeneratorInstance& instance, int n) {
  if (auto* placed = instance.GetObject().GetComponentInChildren<PrefabInterface>(true)) placed->Place(n);
  instance.Index = n;
  instance.KeepAlive = true;
  // Appended without a check for duplicates, so callers try KeepPlaced first.
  CurrentInstances.emplace_back(&instance);
  const int i = n - windowFirst_;
  if (i >= 0 && i < static_cast<int>(windowPlaced_.size())) windowPlaced_[static_cast<size_t>(i)] = &instance;
}

void PrefabGenerator::Generate(WorldGenerator&, float startX, float endX) {
  TakePositions();
  if (positions_.empty()) GeneratePositions();
  const int offset = WorldOffset();
  const float s = startX - ExtraBounds, e = endX + ExtraBounds;
  const int count = static_cast<int>(positions_.size());
  // StartWindow does not run for an empty list, so the flags are cleared here, or PoolUnkept would
  // keep what was left from before.
  if (count <= 0) ClearKeepAlive();
  if (count > 0) {
    const auto at = [&](int k) { return positions_[static_cast<size_t>(k)] - static_cast<float>(offset); };
    const int a = FindX(s, 0, count - 1, at), b = FindX(e, 0, count - 1, at);
    StartWindow(a + 1, std::min(b + 2, count));
    // The last window was stored in absolute x, so it still matches after the origin has moved: a
    // stored 5000 with an offset of 4900 starts at 100.
    const float keptFrom = generatedStartX_ - static_cast<float>(offset);
    const float keptTo = generatedEndX_ - static_cast<float>(offset);
    for (int k = a; k <= b + 1 && k < count; ++k) {
      const float p = at(k);
      if (p < s || p > e) continue;
      // A position of the last window is never placed anew, even when it stayed empty.
      if (p >= keptFrom && p <= keptTo) KeepPlaced(k + 1);
      else PlaceInstance(p, k + 1);
    }
  }
  generatedStartX_ = s + static_cast<float>(offset);
  generatedEndX_ = e + static_cast<float>(offset);
  PoolUnkept();
}

void PrefabGenerator::PlaceInstance(float x, int n) {
  if (KeepPlaced(n)) return;
  // A refusal leaves the number empty until its position has left the window and comes in again.
  if (!CanPlaceInstance(x)) return;
  PrefabGeneratorInstance* instance = TakeInstance(true);
  if (!instance) return;
  Number(*instance, n);
  quor::Transform& t = instance->GetTransform();
  t.SetLocalPosition(GetPositionAtX(x));
  if (MaxAngle != glm::vec3(0.0f)) {
    // Each axis maps its noise from 0..1 to -1..1: a MaxAngle.y of 30 and a noise of 0.75 give 15.
    // The added 1000, 2000 and 3000 keep the axes from sharing one sample.
    const glm::vec3 random(MaxAngle.x * (2.0f * Noise01(x + 1000.0f) - 1.0f),
                           MaxAngle.y * (2.0f * Noise01(x + 2000.0f) - 1.0f),
                           MaxAngle.z * (2.0f * Noise01(x + 3000.0f) - 1.0f));
    t.SetLocalRotation(quor::EulerToQuat(Angle) * quor::EulerToQuat(MaxAngleFactor * random));
  }
}

void PrefabGenerator::Clear() {
  // Collapsing the last window makes the next Generate place anew instead of only keeping.
  generatedStartX_ = generatedEndX_ = -1.0f;
  CurrentInstances.clear();
  InstancePool.clear();
  // Every child goes, listed or not, so nothing lasting may be parented here.
  for (auto& child : GetObject().Children()) quor::Object::Destroy(child.get());
}

void PrefabGenerator::Reoffset(int) {}
