#pragma once

#include <future>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/noise/PerlinNoise.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "world/GenerationRange.h"
#include "world/PrefabGeneratorInstance.h"

namespace quor {
class Object;
}
class WorldGenerator;
class WorldCustomizer;
class Game;

// The base of every object generator: a sorted list of absolute x positions, and pooled
// instances of one template placed at those positions inside a window around the stretch
// the driver asks for. An instance's number is its position's index plus one.
class PrefabGenerator : public quor::Component {
 public:
  std::vector<GenerationRange> Ranges;
  float ExtraBounds = 5.0f;
  glm::vec3 Offset{0.0f};
  glm::vec3 MaxAngle{0.0f};
  glm::vec3 Angle{0.0f};
  float MaxAngleFactor = 1.0f;
  int Seed = 0;
  std::vector<quor::Ref<PrefabGeneratorInstance>> InstancePool;
  std::vector<quor::Ref<PrefabGeneratorInstance>> CurrentInstances;
  std::unique_ptr<quor::NoiseModule> Noise;

  void Fields(quor::FieldVisitor& f) override;
  void OnWake() override;
  void OnBegin() override;

  // The template of the instances.
  virtual quor::Object* Prefab() const { return nullptr; }
  // Makes the positions here and now.
  virtual void GeneratePositions();
  // Places, keeps or pools instances for the stretch [startX, endX] of current world x.
  virtual void Generate(WorldGenerator& worldGenerator, float startX, float endX);
  // The world position of the placed instance numbered n, or zero.
  virtual glm::vec3 GetInstancePosition(int n) const;
  virtual quor::Object* GetInstance(int n) const;
  virtual bool CanPlaceInstance(float x);
  virtual glm::vec3 GetPositionAtX(float x);

  // Forgets every instance (they are made again from the current templates) and the window.
  void Clear();
  // Placed instances follow the floating origin by themselves.
  void Reoffset(int amount);
  bool KeepAlive(int n);

  void CreateNoise();
  // Noise folded into [0, 1).
  float Noise01(float x);

  // The positions, waiting for the ones the wake started making.
  const std::vector<float>& Positions() const;

 protected:
  static int WorldOffset();
  // The current world look's template of a kind, else the game's default of that kind.
  static quor::Object* LookTemplate(quor::Ref<quor::Object> WorldCustomizer::*look,
                                    quor::Ref<quor::Object> Game::*byDefault);
  // Binary search between lo and hi: the last index whose x (by `at`) is below x, or lo.
  template <class At>
  static int FindX(float x, int lo, int hi, At at) {
    while (lo + 1 < hi) {
      const int mid = (lo + hi) / 2;
      if (at(mid) < x) lo = mid;
      else hi = mid;
    }
    return lo;
  }

  // A pooled instance (activated), or a fresh clone of the template (none without one),
  // activated on request; otherwise as active as the template.
  PrefabGeneratorInstance* TakeInstance(bool activateClone);
  // Tells the instance's template parts its number n, then numbers it and counts it placed.
  void Number(PrefabGeneratorInstance& instance, int n);
  PrefabGeneratorInstance* Placed(int n) const;
  void ClearKeepAlive();
  // ClearKeepAlive, and from then on until the call ends the placed instances numbered
  // first..last are found by number at once (a window holds hundreds of them).
  void StartWindow(int first, int last);
  // KeepAlive through the window's index.
  bool KeepPlaced(int n);
  void PoolUnkept();

  // Taken lazily from the thread that makes them, hence mutable.
  mutable std::vector<float> positions_;
  float generatedStartX_ = -1.0f;
  float generatedEndX_ = -1.0f;

 private:
  // The positions of `ranges` spaced by `noise`; false after a step of no length, which ends them.
  static bool MakePositions(const std::vector<GenerationRange>& ranges, const quor::NoiseModule& noise,
                            std::vector<float>& out);
  static float Noise01(const quor::NoiseModule& noise, float x);
  // Takes the positions made off the frame, once they are done.
  void TakePositions() const;
  void PlaceInstance(float x, int n);

  // The window's index: the instance numbered windowFirst_ + i, or none.
  std::vector<PrefabGeneratorInstance*> windowPlaced_;
  int windowFirst_ = 0;

  // Positions being made on a thread of their own, from the wake until first needed.
  struct Made {
    std::vector<float> positions;
    bool complete = true;
  };
  mutable std::future<Made> making_;
};
