#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/Physics.h"
#include "world/PrefabGenerator.h"

// Where the ground is below x: a ray straight down for 100 units against "Terrain" from
// `from` + (x, 100, 0). The hit, or none.
std::optional<quor::RaycastHit> GroundProbe(float x, const glm::vec3& from);

// Plants stand only on the floor (never on mountains or cliffs), with no terrain or
// platform just over them and no platform overhead.
class PlantGenerator : public PrefabGenerator {
 public:
  struct Clearance {
    glm::vec3 Origin{0.0f};
    glm::vec3 Direction{0.0f};
    float Distance = 0.0f;
    uint32_t LayerMask = 0;
  };
  std::vector<Clearance> Clearances;

  void OnWake() override;
  quor::Object* Prefab() const override;
  bool CanPlaceInstance(float x) override;
  glm::vec3 GetPositionAtX(float x) override;

  // The seven rays, from the probe's hit point.
  static std::vector<Clearance> MakeClearances();
};

// Small plants stand where nothing lies in front of them (+z) for 20 units.
class SmallPlantGenerator : public PrefabGenerator {
 public:
  quor::Object* Prefab() const override;
  bool CanPlaceInstance(float x) override;
  glm::vec3 GetPositionAtX(float x) override;
};

// Cows stand only where the ground under all three leg points is level enough.
class CowGenerator : public PrefabGenerator {
 public:
  quor::Ref<quor::Object> Cow;

  void Fields(quor::FieldVisitor& f) override;
  quor::Object* Prefab() const override { return Cow.Get(); }
  bool CanPlaceInstance(float x) override;
  glm::vec3 GetPositionAtX(float x) override;
};

// Background objects go wherever the noise spaces them.
class BackgroundObjectGenerator : public PrefabGenerator {
 public:
  quor::Ref<quor::Object> ObjectPrefab;

  void Fields(quor::FieldVisitor& f) override;
  quor::Object* Prefab() const override { return ObjectPrefab.Get(); }
  bool CanPlaceInstance(float) override { return true; }
  glm::vec3 GetPositionAtX(float x) override;
};
