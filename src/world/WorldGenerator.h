#pragma once

#include <vector>

#include "core/SingletonComponent.h"
#include "platform/scene/Ref.h"
#include "world/BaseTerrainGenerator.h"
#include "world/PrePositionsGenerator.h"
#include "world/PrefabGenerator.h"

// The world's driver: keeps the terrain built over what the camera sees, runs the object
// generators over complete terrain, and answers where each platform lies.
class WorldGenerator : public SingletonComponent<WorldGenerator> {
 public:
  quor::Ref<BaseTerrainGenerator> BaseTerrain;
  std::vector<quor::Ref<BaseTerrainGenerator>> BackgroundGenerators;
  quor::Ref<PrePositionsGenerator> PlatformGenerator;
  std::vector<quor::Ref<PrefabGenerator>> PrefabGenerators;
  std::vector<quor::Ref<PrefabGenerator>> ToClearOnPause;
  // How far around the current lander the world is built when the camera does not see it.
  static constexpr float LanderMargin = 12.0f;

  // Frame steps seen so far. Meshes go to the job thread from the first: the first view
  // meshed on the main thread would hold one frame for milliseconds.
  int Frames() const { return frames_; }

  void Fields(quor::FieldVisitor& f) override;
  void OnFrame() override;

  void Generate(float startX, float endX, bool threaded);
  // The game scene's generators, then the current world look's.
  int PrefabGeneratorsCount() const;
  PrefabGenerator* GetPrefabGenerator(int i) const;

  void ClearOnPause();
  void ClearPrefabs();
  void Reoffset(int amount);

  // The base terrain is built and idle around x.
  bool TerrainReady(float x) const;
  // No chunk of any terrain is still being built.
  bool TerrainReady() const;

  // Where platform n lies in current world coordinates (zero outside the list), its placed
  // object (none when it is not placed now), and the platform template.
  glm::vec3 GetInstancePosition(int n) const;
  quor::Object* GetInstance(int n) const;
  quor::Object* Prefab() const;

 private:
  static int WorldOffset();
  int frames_ = 0;
};
