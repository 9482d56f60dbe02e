#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/Event.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Scene.h"

namespace quor {

class Object;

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

  // Completes at the start of the next frame: the objects wake then, the scene-loaded
  // event is raised, and the operation is done. A bad file fails the operation, logged,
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
  // Driven by the engine.
  void CompletePendingLoads();
  void ProcessUnloads();
  void UnloadAllNow();
  // The active scene, made when there is none, for objects created by code.
  Scene& ActiveOrDefault();

 private:
  struct PendingLoad {
    std::string name;
    SceneOperation op;
    int64_t requestedFrame;
  };
  struct PendingUnload {
    int handle;
    SceneOperation op;
  };

  Scene* Load(const std::string& name, std::string& error);
  void Teardown(Scene& scene);
  Scene& Persistent();

  std::vector<std::unique_ptr<Scene>> scenes_;
  std::vector<PendingLoad> loads_;
  std::vector<PendingUnload> unloads_;
  int nextHandle_ = 1;
  int active_ = 0;
  Event<SceneHandle> sceneLoaded_;
  Event<SceneHandle> sceneUnloaded_;
};

}  // namespace quor
