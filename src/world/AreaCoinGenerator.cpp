/*
 * Waits frame by frame until the game is ready and has a customizer, then lays a row of coin
 * copies across the area. Positions come from a static function that depends on nothing but the
 * bounds, the count and the noise passed in, so the same inputs give the same row again.
 */
#include "world/AreaCoinGenerator.h"

#include "core/Game.h"
#include "platform/noise/PerlinNoise.h"
#include "platform/physics/Collider.h"
#include "platform/routine/Routine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"
#include "world/WorldCustomizer.h"

QUOR_COMPONENT(AreaCoinGenerator);

void AreaCoinGenerator::Fields(quor::FieldVisitor& f) {
  f("Area", Area);
  f("Count", Count);
}

void AreaCoinGenerator::OnBegin() { StartRoutine(Generate()); }

std::vector<glm::vec3> AreaCoinGenerator::Positions(const quor::Bounds& area, int32_t count,
                                                    const quor::NoiseModule& noise) {
  std::vector<glm::vec3> out;
  if (count <= 0) return out;
  const glm::vec3 min = area.Center - area.Extents;
  // Dividing by count, not count - 1, leaves the last coin one step short of the right edge: a
  // width of 100 with 4 coins gives offsets 0, 25, 50 and 75.
  const float step = area.Size().x / static_cast<float>(count);
  float s = 0.0f;
  for (int32_t i = 0; i < count; ++i) {
    // The noise is sampled by distance from the left edge, not by world x, so moving an area does
    // not change its coins' pattern.
    const float wander = static_cast<float>(noise.GetValue(s / 256.0, 0.0, 0.0));
    out.emplace_back(min.x + s, area.Center.y + area.Extents.y * wander, 0.0f);
    s += step;
  }
  return out;
}

quor::Routine AreaCoinGenerator::Generate() {
  while (!(Game::HasInstance() && Game::Instance().Ready && Game::Instance().CurrentCustomizer())) {
    co_await quor::NextFrame();
  }
  Game& game = Game::Instance();
  // The customizer's own coin wins over the game's default; with neither, or with no area, the
  // routine ends without coins.
  quor::Object* proto = game.CurrentCustomizer()->Coin ? game.CurrentCustomizer()->Coin.Get() : game.DefaultCoin.Get();
  if (!proto || !Area) co_return;
  quor::PerlinNoise::Settings settings;
  settings.Frequency = 8.0;
  settings.Lacunarity = 0.2;
  const quor::PerlinNoise noise(settings);
  for (const glm::vec3& p : Positions(Area->GetBounds(), Count, noise)) {
    quor::Object* coin = quor::Object::Instantiate(*proto);
    coin->GetTransform().SetParent(&GetTransform(), true);
    coin->GetTransform().SetPosition(p);
    coin->SetActive(true);
    coins_.emplace_back(coin);
  }
}
