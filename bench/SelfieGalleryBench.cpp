#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "collection/SelfieGalleryItemView.h"
#include "collection/SelfieGalleryView.h"
#include "collection/Selfies.h"
#include "core/Jobs.h"
#include "core/Milestones.h"
#include "core/SaveGame.h"
#include "interface/Gui.h"
#include "interface/GuiScroll.h"
#include "interface/GuiViews.h"
#include "platform/engine/Engine.h"
#include "platform/app/Log.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/Content.h"
#include "platform/storage/Files.h"

namespace quor::bench::selfiegallery {
namespace {

// The real GUI scene and a job thread over `count` milestones, each with a stored selfie
// whose thumbnail is a quarter of a 1920x1080 screen; the gallery open.
SelfieGalleryView& Start(Engine& engine, int count) {
  Log::SetConsoleEnabled(false);
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "quor-selfie-bench";
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  Paths::SetPersistentData(data.string());
  std::string list;
  for (int i = 0; i < count; ++i) {
    list += std::string(i ? "," : "") + R"({"SceneName": "M)" + std::to_string(i) + R"(", "SelfieCount": 1, "Platform": )" +
            std::to_string(i + 1) + "}";
  }
  Content::SetOverlay("resources/Milestones.json", R"({"SerializeList": [)" + list + "]}");
  Content::SetOverlay("scenes/BenchJobs.json", R"({"objects": [{"name": "Jobs", "components": [{"type": "Jobs"}]}]})");
  Milestones::Reload();
  SaveGame::Instance().SetMaxLanderPlatform(count);
  const quor::Texture2D picture(64, 36, TextureFormat::RGB24), thumbnail(480, 270, TextureFormat::RGB24);
  for (int i = 0; i < count; ++i) {
    Selfies::Write("M" + std::to_string(i), picture);
    Selfies::WriteThumbnail("M" + std::to_string(i), thumbnail);
  }
  engine.Scenes().LoadNow("BenchJobs");
  engine.Scenes().LoadNow("Gui");
  engine.RunFrames(2);
  auto& gallery = *Gui::Views()->SelfieGallery;
  gallery.ShowAnimated();
  engine.RunFrames(60);
  return gallery;
}

// One cell's thumbnail read on the job thread and put into its texture: from the cell
// coming into view to the frame that shows it.
void BM_SelfieThumbnailLoadedAndShown(benchmark::State& state) {
  EngineConfig config;
  config.width = 1920;
  config.height = 1080;
  Engine engine(config);
  SelfieGalleryView& gallery = Start(engine, 1);
  SelfieGalleryItemView& cell = *gallery.Items[0];
  int frames = 0;
  for (auto _ : state) {
    gallery.Unload(cell);
    gallery.Load(cell);
    for (int wait = 0; wait < 600 && cell.ShownTexture() == gallery.TransparentTexture; ++wait) {
      engine.RunFrames(1);
      ++frames;
    }
  }
  state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SelfieThumbnailLoadedAndShown)->Unit(benchmark::kMillisecond);

// A frame of the gallery scrolling across 20 selfies, back and forth: cells come into view
// and load, leave it and give their textures back.
void BM_SelfieGalleryScrollingTwentyThumbnails(benchmark::State& state) {
  EngineConfig config;
  config.width = 1920;
  config.height = 1080;
  Engine engine(config);
  SelfieGalleryView& gallery = Start(engine, 20);
  GuiScroll& scroll = *gallery.Scroll;
  const float range = scroll.ContentSize.x;
  float x = 0.0f, step = -0.4f;
  for (auto _ : state) {
    x += step;
    if (x < -range || x > 0.0f) step = -step;
    scroll.SetOffset({x, 0.0f, 0.0f});
    engine.RunFrames(1);
  }
  benchmark::DoNotOptimize(gallery.TexturePool().size());
}
BENCHMARK(BM_SelfieGalleryScrollingTwentyThumbnails)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quor::bench::selfiegallery
