#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/app/Event.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Scene.h"

namespace quor {

class Object;
class SceneBuilder;
class ScenePreparation;

// A scene load or unload under way; awaitable from a routine.
class SceneOperation : public AsyncOperation {
 public:
  SceneHandle Scene() const { return *scene_; }

 private:
  friend class SceneManager;
  std::shared_ptr<SceneHandle> scene_ = std::make_shared<SceneHandle>();
};

// Loads scenes from data/scenes/<name>.json, additively, and unloads them.
class SceneManager {
 public:
  SceneManager();
  ~SceneManager();
  static SceneManager& Get();

  // The files are read and parsed off the frame; the objects are built over the following
  // frames, a few milliseconds of each, and only when all are built do they wake, is the
  // scene-loaded event raised and the operation done: nothing sees a scene half built. A
  // build spread over frames wakes in the frame after its last piece. Loads asked for in one
  // frame end in one frame, in the order asked for.
  // Under the virtual clock the frame a load ends in depends on the data alone (a small
  // scene whose assets are all loaded: the next frame; one that asks for new assets: a frame
  // later, while they load), so runs repeat exactly. A bad file fails the operation, logged,
  // with nothing of the scene loaded.
  SceneOperation LoadAdditive(std::string name);
  // Unloads every scene but the persistent one, then loads this one.
  SceneOperation LoadSingle(std::string name);
  // Loads at once (tools and tests); an invalid handle on failure.
  SceneHandle LoadNow(const std::string& name);
  // Tears the scene down at the end of this frame.
  SceneOperation Unload(std::string_view name);
  SceneOperation Unload(SceneHandle scene);

  bool IsLoaded(std::string_view name) const;
  // A load of that name was asked for and has not completed.
  bool IsLoading(std::string_view name) const;
  SceneHandle GetByName(std::string_view name) const;
  SceneHandle SceneOf(const Object& object) const;
  SceneHandle ActiveScene() const;
  void SetActiveScene(SceneHandle scene);
  std::vector<Scene*> LoadedScenes() const;
  // An empty loaded scene, made at once.
  SceneHandle CreateScene(std::string name);
  // Moves a root object to the scene that survives loads.
  void DontDestroyOnLoad(Object& object);

  Event<SceneHandle>& SceneLoaded() { return sceneLoaded_; }
  Event<SceneHandle>& SceneUnloaded() { return sceneUnloaded_; }

  Scene* Find(int handle) const;
  // Driven by the engine: carries the loads on, within the frame's share for them.
  void CompletePendingLoads();

  // Main-thread time a frame gives to building scenes.
  static constexpr double LoadSecondsPerFrame = 0.002;
  // Under the virtual clock, where loads end in frames fixed by their data: a load's files are
  // read for one frame more for each this many bytes of them, and then built this many
  // objects a frame.
  static constexpr size_t LoadBytesPerFrame = 32 * 1024;
  static constexpr size_t LoadObjectsPerFrame = 96;
  // In real time a load waits, frame by frame, for the assets read ahead before it builds;
  // past this it builds anyway and waits where it needs one.
  static constexpr double LoadAssetWaitSeconds = 2.0;
  void ProcessUnloads();
  void UnloadAllNow();
  // The active scene, made when there is none, for objects created by code.
  Scene& ActiveOrDefault();

 private:
  struct PendingLoad {
    PendingLoad(std::string name, int64_t requestedFrame);
    ~PendingLoad();
    std::string name;
    SceneOperation op;
    int64_t requestedFrame;
    std::unique_ptr<ScenePreparation> preparation;  // until its result is taken
    int64_t readFrame = -1;                         // under the virtual clock: when the reading is taken
    std::unique_ptr<nlohmann::json> doc;                      // the scene's document, once read
    std::unique_ptr<SceneBuilder> builder;
    bool built = false;
    double assetsAskedAt = -1.0;   // in real time: when it asked for assets ahead, while it waits for them
    int64_t firstBuildFrame = -1;  // the frames its build ran in, first and last
    int64_t lastBuildFrame = -1;
    std::string error;  // why it failed, told when its turn comes
  };
  enum class Progress { Working, Built, Failed };
  struct PendingUnload {
    int handle;
    SceneOperation op;
  };

  // Reads and builds on until `deadline` (steady clock seconds); under the virtual clock,
  // takes the reading (waiting for it) when `take`, and builds until `objects` are used up
  // (what it builds is taken off them).
  Progress Advance(PendingLoad& load, double deadline, bool take, size_t& objects, std::string& error);
  // Takes a load that has ended off the list: fails it, or places its scene.
  void Finish(PendingLoad& load);
  // Makes the scene of these roots and wakes them.
  Scene* Place(const std::string& name, std::vector<std::unique_ptr<Object>> roots);
  void Teardown(Scene& scene);
  Scene& Persistent();

  std::vector<std::unique_ptr<Scene>> scenes_;
  std::vector<std::unique_ptr<PendingLoad>> loads_;
  std::vector<PendingUnload> unloads_;
  int nextHandle_ = 1;
  int active_ = 0;
  Event<SceneHandle> sceneLoaded_;
  Event<SceneHandle> sceneUnloaded_;
};

}  // namespace quor
