#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/app/Log.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/Window.h"
#include "platform/scene/Object.h"
#include "platform/storage/Resources.h"

namespace {

// A camera, a light and N lit boxes and spheres in a grid in front of it, in a few materials.
void BuildScene(int count) {
  quor::Object* eye = quor::Object::Create("Camera");
  eye->GetTransform().SetPosition({0, 0, -40});
  eye->AddComponent<quor::Camera>()->FieldOfView = 70;
  quor::Object::Create("Sun")->AddComponent<quor::Light>();
  auto shader = quor::Shader::Find("Lit/VertexColor");
  std::shared_ptr<quor::Material> materials[4];
  for (int m = 0; m < 4; ++m) {
    materials[m] = std::make_shared<quor::Material>(shader);
    materials[m]->SetColor("_Color", {m / 3.0f, 0.5f, 1 - m / 3.0f, 1});
  }
  auto box = quor::Resources::Load<quor::Mesh>("Box");
  auto sphere = quor::Resources::Load<quor::Mesh>("Sphere");
  for (int i = 0; i < count; ++i) {
    quor::Object* o = quor::Object::Create("Thing");
    o->GetTransform().SetPosition({(i % 20) * 3.0f - 30, (i / 20) * 3.0f - 20, (i % 7) * 2.0f});
    auto* r = o->AddComponent<quor::MeshRenderer>();
    r->SharedMesh = i % 2 ? box : sphere;
    r->SharedMaterial = materials[i % 4];
  }
}

void RunFrames(benchmark::State& state, quor::Engine& engine) {
  BuildScene(static_cast<int>(state.range(0)));
  engine.Frame();
  for (auto _ : state) engine.Frame();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A frame of N meshes with the null backend: culling, sorting, no drawing.
void BM_RenderNull(benchmark::State& state) {
  quor::Log::SetConsoleEnabled(false);
  quor::Engine engine;
  RunFrames(state, engine);
}
BENCHMARK(BM_RenderNull)->Arg(300)->Unit(benchmark::kMicrosecond);

// The same frame drawn by OpenGL offscreen at 1280 x 720 (Mesa's llvmpipe on a machine without a GPU).
void BM_RenderOffscreenGl(benchmark::State& state) {
  quor::Log::SetConsoleEnabled(false);
  quor::EngineConfig config;
  config.headless = false;
  config.offscreen = true;
  quor::Engine engine(config);
  if (!engine.Module<quor::Window>()) {
    state.SkipWithError(("no OpenGL: " + quor::Window::OpenError()).c_str());
    return;
  }
  RunFrames(state, engine);
}
BENCHMARK(BM_RenderOffscreenGl)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace
