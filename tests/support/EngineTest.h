#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/SaveGame.h"
#include "platform/app/DateTime.h"
#include "platform/app/Time.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Templates.h"
#include "platform/storage/Content.h"
#include "platform/storage/Files.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Resources.h"
#include "support/LogCapture.h"

namespace quor::testing {

// A fresh headless engine with a virtual clock (and so a run that starts clean), an empty
// data folder of its own, the real date and no content overlays; tests lay scenes and templates over the content with Overlay.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dataDir_ = std::filesystem::temp_directory_path() /
               ("quor-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::remove_all(dataDir_);
    std::filesystem::create_directories(dataDir_);
    // The world outside a run, which a restart keeps: the data folder, the content and the clock.
    Paths::SetPersistentData(dataDir_.string());
    Content::ClearOverlays();
    DateTime::SetClockForTesting(std::nullopt);
    engine_ = std::make_unique<Engine>(Config());
  }

  void TearDown() override {
    engine_.reset();
    Content::ClearOverlays();
    std::filesystem::remove_all(dataDir_);
  }

  // The engine a test runs on: headless unless a fixture says otherwise.
  virtual EngineConfig Config() const { return EngineConfig{}; }
  // A real GL device drawing into an offscreen window of this size, for picture tests.
  static EngineConfig Offscreen(int width, int height) {
    EngineConfig c;
    c.headless = false;
    c.offscreen = true;
    c.width = width;
    c.height = height;
    return c;
  }

  Engine& engine() { return *engine_; }
  void Frames(int n) { engine_->RunFrames(n); }
  // Steps frames until no load of that scene is under way (a large scene takes several).
  void FramesWhileLoading(const std::string& scene) {
    for (int i = 0; i < 600 && engine_->Scenes().IsLoading(scene); ++i) engine_->Frame();
  }
  void Overlay(const std::string& path, const std::string& text) { Content::SetOverlay(path, text); }
  void Scene(const std::string& name, const std::string& json) { Overlay("scenes/" + name + ".json", json); }
  void Template(const std::string& name, const std::string& json) { Overlay("templates/" + name + ".json", json); }
  std::string DataDir() const { return dataDir_.string(); }
  // Rebuilds the engine (a restart of the game with the same data folder).
  void Restart() {
    engine_.reset();
    engine_ = std::make_unique<Engine>(Config());
  }

  LogCapture log;

 private:
  std::filesystem::path dataDir_;
  std::unique_ptr<Engine> engine_;
  inline static int counter_ = 0;
};

}  // namespace quor::testing
