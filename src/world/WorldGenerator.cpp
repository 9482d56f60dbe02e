/*
 * Each frame, builds the base terrain over the visible range, widened around the lander, and then
 * runs the object generators if that terrain is complete. Background terrains follow with ranges
 * of their own. Terrain calls take the game's current offset, while Reoffset moves everything
 * already built. The object generators form one indexed list, the scene's own first and the look's
 * after them, and platform questions are passed on to PlatformGenerator.
 */
#include "world/WorldGenerator.h"

#include <algorithm>

#include "core/Game.h"
#include "flight/Lander.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"
#include "world/CameraView.h"
#include "world/WorldCustomizer.h"

QUOR_COMPONENT(WorldGenerator);

void WorldGenerator::Fields(quor::FieldVisitor& f) {
  SingletonComponent::Fields(f);
  f("BaseTerrain", BaseTerrain);
  f("BackgroundGenerators", BackgroundGenerators);
  f("PlatformGenerator", PlatformGenerator);
  f("PrefabGenerators", PrefabGenerators);
  f("ToClearOnPause", ToClearOnPause);
}

int WorldGenerator::WorldOffset() { return Game::HasInstance() ? Game::Instance().Offset : 0; }

void WorldGenerator::OnFrame() {
  ++frames_;
  // Nothing is built until the game has a current world look, because that look supplies part of
  // the generator list.
  if (!Game::HasInstance() || !Game::Instance().CurrentCustomizer()) return;
  const auto visible = CameraView::VisibleAt(0.0f);
  if (!visible) return;
  const bool threaded = true;
  // The lander can outrun the camera on a long hop (the one over the loop's end): the ground
  // and the platforms under it are built all the same, or it would fall through nothing.
  std::pair<float, float> range = *visible;
  if (const Lander* lander = Game::Instance().CurrentLander.Get()) {
    const float x = lander->GetTransform().Position().x;
    // The range stays one unbroken stretch: a view of 0 to 30 with the lander at 50 becomes 0 to
    // 62, so the ground between them is built as well.
    range.first = std::min(range.first, x - LanderMargin);
    range.second = std::max(range.second, x + LanderMargin);
  }
  Generate(range.first, range.second, threaded);
  for (auto& background : BackgroundGenerators) {
    if (!background) continue;
    // The visible stretch is taken at the background's own z, and the lander's margin does not
    // widen it.
    const auto stretch = CameraView::VisibleAt(background->GetTransform().Position().z);
    if (stretch) background->Generate(stretch->first, stretch->second, WorldOffset(), threaded);
  }
}

void WorldGenerator::Generate(float startX, float endX, bool threaded) {
  if (!BaseTerrain) return;
  const int offset = WorldOffset();
  BaseTerrain->Generate(startX, endX, offset, threaded);
  // Objects are placed, kept or recycled only over complete terrain, so their ray casts
  // always find the ground.
  if (!BaseTerrain->RangeReady(startX, endX, offset)) return;
  // When the terrain was not ready, objects wait for a later call, so Generate has to be called
  // repeatedly. Disabled generators are skipped here but still cleared and reoffset below.
  for (int i = 0; i < PrefabGeneratorsCount(); ++i) {
    PrefabGenerator* generator = GetPrefabGenerator(i);
    if (generator && generator->Enabled()) generator->Generate(*this, startX, endX);
  }
}

int WorldGenerator::PrefabGeneratorsCount() const {
  int count = static_cast<int>(PrefabGenerators.size());
  if (Game::HasInstance()) {
    if (const WorldCustomizer* look = Game::Instance().CurrentCustomizer()) {
      count += static_cast<int>(look->PrefabGenerators.size());
    }
  }
  return count;
}

// With three scene generators and two from the look, index 4 gives extra = 1, the look's second.
// An index within the count can still give null, so callers test the result.
PrefabGenerator* WorldGenerator::GetPrefabGenerator(int i) const {
  if (i < 0) return nullptr;
  if (i < static_cast<int>(PrefabGenerators.size())) return PrefabGenerators[static_cast<size_t>(i)].Get();
  if (!Game::HasInstance()) return nullptr;
  const WorldCustomizer* look = Game::Instance().CurrentCustomizer();
  const size_t extra = static_cast<size_t>(i) - PrefabGenerators.size();
  if (!look || extra >= look->PrefabGenerators.size()) return nullptr;
  return look->PrefabGenerators[extra].Get();
}

void WorldGenerator::ClearOnPause() {
  for (auto& generator : ToClearOnPause) {
    if (generator) generator->Clear();
  }
}

void WorldGenerator::ClearPrefabs() {
  for (int i = 0; i < PrefabGeneratorsCount(); ++i) {
    if (PrefabGenerator* generator = GetPrefabGenerator(i)) generator->Clear();
  }
}

// Terrain, backgrounds and objects must all move by the same amount or they drift apart. The
// game's own Offset is not changed here.
void WorldGenerator::Reoffset(int amount) {
  if (BaseTerrain) BaseTerrain->Reoffset(amount);
  for (auto& background : BackgroundGenerators) {
    if (background) background->Reoffset(amount);
  }
  for (int i = 0; i < PrefabGeneratorsCount(); ++i) {
    if (PrefabGenerator* generator = GetPrefabGenerator(i)) generator->Reoffset(amount);
  }
}

// Without a base terrain this is false, whereas the overload without x skips a missing terrain and
// can still be true.
bool WorldGenerator::TerrainReady(float x) const { return BaseTerrain && BaseTerrain->RangeReady(x, x, WorldOffset()); }

bool WorldGenerator::TerrainReady() const {
  if (BaseTerrain && !BaseTerrain->Ready()) return false;
  for (auto& background : BackgroundGenerators) {
    if (background && !background->Ready()) return false;
  }
  return true;
}

// Zero also comes back when there is no platform generator, so it does not prove that a platform
// lies at the origin.
glm::vec3 WorldGenerator::GetInstancePosition(int n) const {
  return PlatformGenerator ? PlatformGenerator->GetInstancePosition(n) : glm::vec3(0.0f);
}

quor::Object* WorldGenerator::GetInstance(int n) const {
  return PlatformGenerator ? PlatformGenerator->GetInstance(n) : nullptr;
}

quor::Object* WorldGenerator::Prefab() const { return PlatformGenerator ? PlatformGenerator->Prefab() : nullptr; }
