#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/GameVars.h"
#include "support/EngineTest.h"
#include "world/BackgroundGenerator.h"

namespace quor::testing::world {
namespace {

class BackgroundTest : public EngineTest {
 protected:
  // The backdrop as the world template has it: scale 2.
  TerrainLayer& Mountains() {
    Object* far = Object::Create("FarMountains");
    far->GetTransform().SetLocalScale({2, 2, 2});
    auto* generator = far->AddComponent<BackgroundGenerator>();
    generator->CreateDefaultLayers();
    return *generator->Layers[0]->Layers[0];
  }
  // Heights of the columns from `from` on (a multiple of 10), n of them.
  static std::vector<float> Heights(TerrainLayer& layer, int from, int n) {
    std::vector<float> out;
    for (int c = from; c < from + n; c += 10) {
      layer.GenerateMesh(nullptr, nullptr, c, 10);
      for (int i = 0; i < 10; ++i) out.push_back(layer.Heights()[i].height);
    }
    return out;
  }
  static float LargestStep(const std::vector<float>& h) {
    float step = 0.0f;
    for (size_t i = 1; i < h.size(); ++i) step = std::max(step, std::abs(h[i] - h[i - 1]));
    return step;
  }
};

TEST_F(BackgroundTest, TheBackdropGoesOnPastBothEndsOfTheWorldWithoutAnEdge) {
  TerrainLayer& layer = Mountains();
  const int start = GameVars::LoopStart / 2, period = layer.WrapPeriod;
  EXPECT_EQ(period, (GameVars::LoopEnd - GameVars::LoopStart + 1) / 2);

  // Before the start of the world: the mountains of its end, not a plain.
  const std::vector<float> before = Heights(layer, start - 200, 200);
  EXPECT_GT(*std::max_element(before.begin(), before.end()), 3.0f);
  EXPECT_EQ(before, Heights(layer, start - 200 + period, 200)) << "one loop on, the same mountains";
  // Across the start, and across the end, no step larger than the mountains make anyway.
  const float usual = LargestStep(Heights(layer, 1000, 2000));
  EXPECT_LE(LargestStep(Heights(layer, start - 100, 200)), usual);
  EXPECT_LE(LargestStep(Heights(layer, start + period - 300, 400)), usual);
}

}  // namespace
}  // namespace quor::testing::world
