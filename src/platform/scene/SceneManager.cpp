#include "platform/scene/SceneManager.h"

#include <algorithm>

#include "platform/scene/SceneGraph.h"
#include "platform/app/Log.h"
#include "platform/app/Time.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/storage/Content.h"

namespace quor {

SceneManager::SceneManager() = default;
SceneManager::~SceneManager() = default;

SceneManager& SceneManager::Get() { return SceneGraph::Current().Scenes(); }

Scene* SceneManager::Find(int handle) const {
  for (auto& s : scenes_) {
    if (s->handle_ == handle) return s.get();
  }
  return nullptr;
}

SceneOperation SceneManager::LoadAdditive(std::string name) {
  SceneOperation op;
  loads_.push_back({std::move(name), op, Time::FrameCount()});
  return op;
}

SceneOperation SceneManager::LoadSingle(std::string name) {
  for (auto& s : scenes_) {
    if (!s->persistent_ && !s->unloading_) Unload(SceneHandle{s->handle_});
  }
  // The unloads run at the end of this frame, the load at the start of the next.
  return LoadAdditive(std::move(name));
}

SceneHandle SceneManager::LoadNow(const std::string& name) {
  std::string error;
  Scene* scene = Load(name, error);
  if (!scene) {
    Log::Error(error);
    return {};
  }
  return {scene->handle_};
}

Scene* SceneManager::Load(const std::string& name, std::string& error) {
  const std::string file = "scenes/" + name + ".json";
  auto text = Content::Read(file);
  if (!text) {
    error = "Scene '" + name + "' could not be loaded: no file " + file;
    return nullptr;
  }
  Json doc = Json::parse(*text, nullptr, false);
  if (doc.is_discarded()) {
    error = "Scene '" + name + "' could not be loaded: " + file + " is not valid JSON";
    return nullptr;
  }
  std::vector<std::unique_ptr<Object>> roots;
  try {
    SceneBuilder builder(file);
    roots = builder.BuildScene(doc);
  } catch (const std::exception& e) {
    error = "Scene '" + name + "' could not be loaded: " + e.what();
    return nullptr;
  }
  auto scene = std::make_unique<Scene>(name, nextHandle_++);
  Scene* raw = scene.get();
  scenes_.push_back(std::move(scene));
  for (auto& root : roots) ObjectAccess::AddRoot(*raw, std::move(root));
  if (active_ == 0 || !Find(active_)) active_ = raw->handle_;
  raw->loaded_ = true;
  Log::Info("Scene '" + name + "' loaded");
  // Wake in order, parents before children; a root destroyed by an earlier one's hooks is skipped.
  std::vector<Object*> order;
  for (auto& root : raw->roots_) order.push_back(root.get());
  for (Object* root : order) {
    if (root->IsAlive()) ObjectAccess::Refresh(*root);
  }
  sceneLoaded_.Raise(SceneHandle{raw->handle_});
  return raw;
}

void SceneManager::CompletePendingLoads() {
  const int64_t frame = Time::FrameCount();
  std::vector<PendingLoad> due;
  for (auto it = loads_.begin(); it != loads_.end();) {
    if (it->requestedFrame < frame) {
      due.push_back(std::move(*it));
      it = loads_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& load : due) {
    std::string error;
    Scene* scene = Load(load.name, error);
    if (!scene) {
      Log::Error(error);
      load.op.Fail(error);
      continue;
    }
    *load.op.scene_ = SceneHandle{scene->handle_};
    load.op.Complete();
  }
}

SceneOperation SceneManager::Unload(std::string_view name) {
  for (auto& s : scenes_) {
    if (s->name_ == name && s->loaded_ && !s->unloading_) return Unload(SceneHandle{s->handle_});
  }
  SceneOperation op;
  op.Fail("Scene '" + std::string(name) + "' is not loaded");
  Log::Error(op.Error());
  return op;
}

SceneOperation SceneManager::Unload(SceneHandle handle) {
  SceneOperation op;
  Scene* scene = handle.Get();
  if (!scene || scene->unloading_) {
    op.Fail("That scene is not loaded");
    return op;
  }
  scene->unloading_ = true;
  *op.scene_ = handle;
  unloads_.push_back({scene->handle_, op});
  return op;
}

void SceneManager::Teardown(Scene& scene) {
  scene.unloading_ = true;
  scene.loaded_ = false;
  while (!scene.roots_.empty()) {
    Object& root = *scene.roots_.back();
    SceneGraph::Current().DestroyNow(ObjectAccess::Detach(root));
  }
}

void SceneManager::ProcessUnloads() {
  auto due = std::move(unloads_);
  unloads_.clear();
  for (auto& u : due) {
    Scene* scene = Find(u.handle);
    if (!scene) continue;
    const std::string name = scene->name_;
    Teardown(*scene);
    std::erase_if(scenes_, [&](const auto& s) { return s->handle_ == u.handle; });
    if (active_ == u.handle) {
      active_ = 0;
      for (auto& s : scenes_) {
        if (!s->persistent_ && s->loaded_) {
          active_ = s->handle_;
          break;
        }
      }
    }
    Log::Info("Scene '" + name + "' unloaded");
    sceneUnloaded_.Raise(SceneHandle{u.handle});
    u.op.Complete();
  }
}

void SceneManager::UnloadAllNow() {
  loads_.clear();
  while (!scenes_.empty()) {
    Teardown(*scenes_.back());
    scenes_.pop_back();
  }
  active_ = 0;
}

bool SceneManager::IsLoaded(std::string_view name) const {
  return std::any_of(scenes_.begin(), scenes_.end(),
                     [&](const auto& s) { return s->name_ == name && s->loaded_ && !s->unloading_; });
}

bool SceneManager::IsLoading(std::string_view name) const {
  return std::any_of(loads_.begin(), loads_.end(), [&](const PendingLoad& l) { return l.name == name; });
}

SceneHandle SceneManager::GetByName(std::string_view name) const {
  for (auto& s : scenes_) {
    if (s->name_ == name && s->loaded_) return {s->handle_};
  }
  return {};
}

SceneHandle SceneManager::SceneOf(const Object& object) const {
  Scene* scene = object.GetScene();
  return scene ? SceneHandle{scene->handle_} : SceneHandle{};
}

SceneHandle SceneManager::ActiveScene() const { return {active_}; }

void SceneManager::SetActiveScene(SceneHandle scene) {
  if (Scene* s = scene.Get(); s && s->loaded_) active_ = s->handle_;
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_) {
    if (s->loaded_ && !s->unloading_) out.push_back(s.get());
  }
  return out;
}

SceneHandle SceneManager::CreateScene(std::string name) {
  auto scene = std::make_unique<Scene>(std::move(name), nextHandle_++);
  scene->loaded_ = true;
  Scene* raw = scene.get();
  scenes_.push_back(std::move(scene));
  if (active_ == 0) active_ = raw->handle_;
  return {raw->handle_};
}

Scene& SceneManager::Persistent() {
  for (auto& s : scenes_) {
    if (s->persistent_) return *s;
  }
  auto scene = std::make_unique<Scene>("DontDestroyOnLoad", nextHandle_++);
  scene->loaded_ = true;
  scene->persistent_ = true;
  Scene* raw = scene.get();
  scenes_.push_back(std::move(scene));
  return *raw;
}

void SceneManager::DontDestroyOnLoad(Object& object) {
  if (object.Parent()) {
    Log::Warning("Only root objects survive scene loads; " + object.Name() + " has a parent");
    return;
  }
  Scene& target = Persistent();
  if (object.GetScene() == &target) return;
  auto owned = ObjectAccess::Detach(object);
  if (!owned) return;
  ObjectAccess::AddRoot(target, std::move(owned));
}

Scene& SceneManager::ActiveOrDefault() {
  if (Scene* s = Find(active_); s && s->loaded_ && !s->unloading_) return *s;
  for (auto& s : scenes_) {
    if (!s->persistent_ && s->loaded_ && !s->unloading_) {
      active_ = s->handle_;
      return *s;
    }
  }
  return *Find(CreateScene("Untitled").id);
}

}  // namespace quor
