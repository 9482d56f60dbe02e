#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "interface/TextSource.h"
#include "platform/engine/Engine.h"
#include "platform/app/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/Object.h"
#include "platform/storage/Resources.h"
#include "platform/text/FontAsset.h"
#include "platform/text/TextMesh.h"
#include "platform/text/TextModule.h"

namespace {

// Forty characters each.
constexpr const char* LatinLabel = "Platform 42 reached: you got Max! Again!";
constexpr const char* ArabicLabel = "وصلت إلى المنصة 42 وحصلت على ماكس مرة أخرى";

// Laying out a label and building its mesh, with its glyphs already in the atlas.
void LabelMesh(benchmark::State& state, const char* font, const char* text) {
  quor::Log::SetConsoleEnabled(false);
  quor::Engine engine;
  quor::Object* o = quor::Object::Create("Label");
  auto* mesh = o->AddComponent<quor::TextMesh>();
  mesh->Font = quor::Resources::Load<quor::FontAsset>(font);
  mesh->FontSize = 36;
  mesh->RectSize = {600, 0};
  mesh->SetText(text);
  mesh->ForceMeshUpdate();
  quor::TextModule::Instance()->Finish();
  for (auto _ : state) {
    mesh->MarkForRebuild();
    benchmark::DoNotOptimize(mesh->DrawnMesh());
  }
  if (!mesh->GlyphsReady()) state.SkipWithError("glyphs were not baked");
}

void BM_TextLabelLatin(benchmark::State& state) { LabelMesh(state, "Sans", LatinLabel); }
void BM_TextLabelArabic(benchmark::State& state) { LabelMesh(state, "LocalFont Arabic", ArabicLabel); }

// A frame in which 20 counters (a source and its text each) take new values, and are drawn
// by a camera with the null backend.
void BM_TextFrameOfTwentyChanges(benchmark::State& state) {
  quor::Log::SetConsoleEnabled(false);
  quor::Engine engine;
  quor::Object::Create("Camera")->AddComponent<quor::Camera>()->Orthographic = true;
  std::vector<TextSource*> sources;
  for (int i = 0; i < 20; ++i) {
    quor::Object* o = quor::Object::Create("Counter");
    o->GetTransform().SetPosition({0.0f, i * 0.2f - 2.0f, 1.0f});
    auto* text = o->AddComponent<quor::TextMesh>();
    text->FontSize = 0.2f;
    auto* source = o->AddComponent<TextSource>();
    source->Text = "Coins {C} / {T}";
    source->Placeholders = {{"C"}, {"T"}};
    sources.push_back(source);
  }
  engine.Frame();
  // Every digit baked before the timing.
  for (int d = 0; d < 10; ++d) {
    for (auto* s : sources) s->SetInteger("C", d * 111111);
    engine.Frame();
    quor::TextModule::Instance()->Finish();
  }
  int value = 0;
  for (auto _ : state) {
    ++value;
    for (auto* s : sources) {
      s->SetInteger("C", value);
      s->SetInteger("T", value * 7);
    }
    engine.Frame();
  }
}

// The main thread's part of a glyph first met at run time: asking for it, and, once the
// baker has rendered it, copying it into the atlas (the upload to the GPU is whole-atlas,
// at the next draw).
void BM_TextGlyphArrival(benchmark::State& state) {
  quor::Log::SetConsoleEnabled(false);
  auto font = quor::Resources::Load<quor::FontAsset>("Arial Unicode SDF Japanese");
  uint32_t glyph = 1000;
  for (auto _ : state) {
    benchmark::DoNotOptimize(font->Request(0, ++glyph));
    state.PauseTiming();
    font->BakeOne();
    state.ResumeTiming();
    font->Pump();
  }
}

BENCHMARK(BM_TextLabelLatin);
BENCHMARK(BM_TextLabelArabic);
BENCHMARK(BM_TextFrameOfTwentyChanges);
BENCHMARK(BM_TextGlyphArrival)->Iterations(300);

}  // namespace
