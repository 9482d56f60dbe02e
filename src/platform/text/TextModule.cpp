/*
 * Bakes glyphs on one background thread and pumps the results into their fonts from the frame's
 * side. Wake registers a font and raises work_; Run then takes one glyph from each font in turn
 * until a whole round bakes nothing. mutex_ guards the font list and both flags, but is not held
 * while a font bakes or pumps.
 */
#include "platform/text/TextModule.h"

#include <algorithm>
#include <chrono>

#include "platform/text/FontAsset.h"

namespace quor {

QUOR_ENGINE_MODULE(TextModule, 35, [](const EngineConfig&) { return std::make_unique<TextModule>(); });

TextModule::TextModule() : thread_([this] { Run(); }) {}

TextModule::~TextModule() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

TextModule* TextModule::Instance() { return Engine::Exists() ? Engine::Current().Module<TextModule>() : nullptr; }

// Returns a copy, so callers can loop without the lock while Wake adds a font.
std::vector<std::shared_ptr<FontAsset>> TextModule::Fonts() {
  std::lock_guard lock(mutex_);
  return fonts_;
}

void TextModule::BeginFrame() {
  for (auto& font : Fonts()) font->Pump();
}

void TextModule::Wake(const std::shared_ptr<FontAsset>& font) {
  {
    std::lock_guard lock(mutex_);
    if (std::find(fonts_.begin(), fonts_.end(), font) == fonts_.end()) fonts_.push_back(font);
    work_ = true;
  }
  wake_.notify_one();
}

void TextModule::Finish() {
  for (;;) {
    bool pending = false;
    for (auto& font : Fonts()) {
      font->Pump();
      pending = pending || font->PendingCount() > 0;
    }
    if (!pending) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void TextModule::Run() {
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return work_ || stop_; });
      if (stop_) return;
      // Cleared before the baking: a Wake that comes during it raises the flag again and the next
      // wait returns at once.
      work_ = false;
    }
    bool baked = true;
    while (baked) {
      baked = false;
      for (auto& font : Fonts()) {
        {
          std::lock_guard lock(mutex_);
          if (stop_) return;
        }
        // BakeOne stands left of the ||, or it would be skipped once an earlier font had baked.
        baked = font->BakeOne() || baked;
      }
    }
  }
}

}  // namespace quor
