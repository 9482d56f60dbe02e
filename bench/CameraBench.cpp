#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/Game.h"
#include "core/SaveGame.h"
#include "flight/Lander.h"
#include "flight/MainCamera.h"
#include "platform/app/Log.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/Content.h"
#include "platform/storage/Files.h"
#include "support/GameWithoutStartUp.h"
#include "support/StillLander.h"
#include "world/PrefabGenerator.h"
#include "world/PrefabGeneratorInstance.h"

namespace quor::bench::camera {

// Coins laid down by hand.
class PlacedCoins : public ::PrefabGenerator {};
QUOR_COMPONENT(PlacedCoins);

namespace {

// One target computation of the game's rig (looking down 6 degrees, 90 degrees wide on a
// 16:9 screen) in the most expensive case: the lander flies 80 units behind its platform,
// ten coins lie on the way to the next one 48 units on, and the first depth guess does not
// fit, so the depth is bisected (nine fit tests in all).
void BM_MainCameraTarget(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "quor-camera-bench";
  std::filesystem::create_directories(data);
  Paths::SetPersistentData(data.string());
  Content::SetOverlay("resources/CameraBenchPlatforms.json", R"({"Values": [
    {"Position": [0, 0, 0]}, {"Position": [300, 100, 0]}, {"Position": [348, 100, 0]}]})");
  Content::SetOverlay("scenes/CameraBench.json", R"({"objects": [
    {"name": "Game", "components": [{"type": "quor.testing.GameWithoutStartUp"}]},
    {"name": "World", "components": [{"type": "WorldGenerator", "PlatformGenerator": "World/Platforms"}],
     "children": [
       {"name": "Platforms", "components": [{"type": "PlatformGenerator", "PrePosition": "CameraBenchPlatforms"}]},
       {"name": "Coins", "components": [{"type": "quor.bench.camera.PlacedCoins"}]}]},
    {"name": "Max", "position": [220, 100, 0], "components": [{"type": "quor.testing.StillLander"}]},
    {"name": "Rig", "position": [0, 8, -40], "rotation": [6, 0, 0],
     "components": [{"type": "MainCamera", "GeneratorInterests": ["World/Coins"]}],
     "children": [{"name": "Camera", "components": [
       {"type": "quor.Camera", "NearClipPlane": 0.5, "FarClipPlane": 2000}, {"type": "CameraHorizontalFov"}]}]}]})");
  {
    Engine engine;
    engine.Scenes().LoadNow("CameraBench");
    Game& game = Game::Instance();
    game.CurrentLander = Object::FindFirst<quor::testing::StillLander>();
    SaveGame::Instance().SetLanderPlatform(2);
    MainCamera* rig = Object::FindFirst<MainCamera>();
    rig->Camera->SetAspect(16.0f / 9.0f);
    engine.Frame();
    auto* coins = Object::FindFirst<PlacedCoins>();
    for (int i = 0; i < 10; ++i) {
      Object* coin = Object::Create("Coin");
      coin->GetTransform().SetPosition({302.0f + 4.0f * static_cast<float>(i), 104.0f, 0.0f});
      coins->CurrentInstances.emplace_back(coin->AddComponent<PrefabGeneratorInstance>());
    }
    for (auto _ : state) benchmark::DoNotOptimize(rig->Target());
    state.counters["z"] = rig->Target().z;
  }
  Content::ClearOverlays();
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_MainCameraTarget)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quor::bench::camera
