#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "core/BaseComponent.h"
#include "flight/AutoLander2.h"
#include "flight/SearchRandom.h"
#include "platform/scene/Ref.h"

class CoinGenerator;
class FloatGenerator;
namespace quor {
class Object;
}

// An authoring tool beside a planning autopilot: while it exists the world's own coins and
// floating objects are switched off, and every frame coins are laid on the path of the
// autopilot's current plan and floating objects beside it, from a generator seeded the same
// every frame, so the layout holds still for a plan. It writes nothing.
class FloatCoinPositioner : public BaseComponent {
 public:
  int CoinCount = 1;
  int FloatCount = 1;
  int Tries = 100;
  float CoinStartMargin = 2.0f;
  float CoinEndMargin = 2.0f;
  float FloatStartMargin = 1.0f;
  float FloatEndMargin = 1.0f;
  float FloatRadiusFactor = 1.3f;
  int Seed = 0;

  quor::Ref<::FloatGenerator> FloatGenerator;
  quor::Ref<::CoinGenerator> CoinGenerator;
  quor::Ref<::Lander> Lander;
  quor::Ref<quor::Object> TempColliders;
  quor::Ref<quor::Object> TempFloats;
  quor::Ref<quor::Object> TempCoins;

  void Fields(quor::FieldVisitor& f) override;
  void OnWake() override;
  void OnFrame() override;
  // Gives the world its generators back.
  void OnTeardown() override;

  void Init();
  void CreatePositions(const AutoLander2::FlightPlan& plan, std::vector<glm::vec3>& coinPositions,
                       std::vector<glm::vec3>& floatPositions, const AutoLander2::FlightPlan* referencePlan);
  void PositionObjects(const std::vector<glm::vec3>& positions, std::vector<quor::Ref<quor::Object>>& cache,
                       const quor::Object* prototype, quor::Object* root);
  void GenerateColliders(const AutoLander2::FlightPlan& plan, int layer, int& index);
  quor::Object* GetCollider(int& index);
  glm::vec3 PositionCoin(const AutoLander2::FlightPlan& plan);
  glm::vec3 PositionFloat(const AutoLander2::FlightPlan& plan);
  glm::vec3 GetPosition(const AutoLander2::FlightPlan& plan, float startMargin, float endMargin);
  bool GoodFloatPosition(const glm::vec3& position, float radius) const;
  float RandomRange(float min, float max);
  void Clean();

  const std::vector<quor::Ref<quor::Object>>& Coins() const { return coins; }
  const std::vector<quor::Ref<quor::Object>>& Floats() const { return floats; }

 private:
  const quor::Object* CoinTemplate() const;
  const quor::Object* FloatTemplate() const;
  static float HalfWidth(const quor::Object* prototype);

  std::vector<quor::Ref<quor::Object>> colliders;
  std::vector<quor::Ref<quor::Object>> coins;
  std::vector<quor::Ref<quor::Object>> floats;
  SearchRandom random;
  int testLayer = 0;
  int test2Layer = 0;
  // The generators this component switched off.
  std::vector<quor::Ref<quor::Component>> disabled;
};
