/*
 * Gathers the children as options, then shows the one that noise picks for the object's absolute
 * x, choosing again when that x changes. An object with no WorldGenerator above it counts as a
 * template and keeps its options hidden, unless the detection is disabled.
 */
#include "world/Chooser.h"

#include <algorithm>
#include <cmath>

#include "core/Game.h"
#include "platform/math/Mathf.h"
#include "platform/noise/PerlinNoise.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"
#include "world/WorldGenerator.h"

QUOR_COMPONENT(Chooser);

void Chooser::Fields(quor::FieldVisitor& f) {
  Component::Fields(f);
  f("Seed", Seed);
  f("DisableIsBaseDetection", DisableIsBaseDetection);
}

void Chooser::OnBegin() {
  Options.clear();
  for (auto& child : GetObject().Children()) Options.emplace_back(child.get());
  if (DisableIsBaseDetection) {
    isBase_ = false;
    return;
  }
  const quor::Object* parent = GetObject().Parent();
  if (parent && parent->GetComponentInParent<WorldGenerator>(true)) {
    isBase_ = false;
  } else if (isBase_) {
    // A template lying outside the generators shows nothing.
    for (auto& option : Options) {
      if (option) option->SetActive(false);
    }
  }
}

void Chooser::OnFrame() {
  if (isBase_ || Options.empty()) return;
  const int offset = Game::HasInstance() ? Game::Instance().Offset : 0;
  // Adding the offset back cancels a floating-origin shift, so the choice survives it.
  const double x = static_cast<double>(GetTransform().Position().x) + offset;
  if (x == lastPosition_) return;
  lastPosition_ = x;
  const int chosen = Choose(x);
  for (size_t i = 0; i < Options.size(); ++i) {
    if (Options[i]) Options[i]->SetActive(static_cast<int>(i) == chosen);
  }
}

int Chooser::Choose(double x) {
  const int count = static_cast<int>(Options.size());
  if (count <= 1) return 0;
  if (!Noise) Noise = std::make_unique<quor::PerlinNoise>(quor::PerlinNoise::Settings{.Frequency = 1000.0, .Seed = Seed});
  const double n = Noise->GetValue(x / 256.0, 0.0, 0.0);
  // With n = 0.25 and 4 options, 12.5 wraps to 2.5, t is 0.25 and option 1 is chosen. Rounding can
  // reach count itself, as t = 0.9 gives 4, which the clamp brings back to 3.
  const float t = static_cast<float>(std::fmod((n + 1.0) * 10.0, 10.0)) / 10.0f;
  return std::clamp(quor::Mathf::RoundToInt(t * static_cast<float>(count)), 0, count - 1);
}
