#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"

namespace quor {

class FontAsset;

// The text layer's part of the frame: a baker thread that renders the glyphs fonts ask
// for, and, first thing each frame, the copy of finished glyphs into their atlases.
// Lives with the engine; its thread stops and joins when the engine goes, after the glyph
// it is baking (what is still queued stays queued in its font).
class TextModule : public EngineModule {
 public:
  TextModule();
  ~TextModule() override;

  // The current engine's, or none.
  static TextModule* Instance();

  void BeginFrame() override;
  // A font has queued glyphs: bake them.
  void Wake(const std::shared_ptr<FontAsset>& font);
  // Waits until every queued glyph is in its atlas (tools, screenshots, tests).
  void Finish();

 private:
  void Run();
  std::vector<std::shared_ptr<FontAsset>> Fonts();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::shared_ptr<FontAsset>> fonts_;  // every font this engine has used
  bool work_ = false;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace quor
