/*
 * Loads, places and unloads scenes and tracks which one is active. A load request starts the
 * reading at once and waits in loads_; from the next frame on, CompletePendingLoads moves it
 * through reading, a wait for assets and building, then Finish places the scene and wakes its
 * objects. Unloads are likewise only marked and queued until ProcessUnloads tears the scenes down.
 * Under the virtual clock progress is counted in bytes and objects instead of seconds, so the
 * frame in which a load ends does not depend on the machine's speed.
 */
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <chrono>

#include "platform/scene/SceneGraph.h"
#include "platform/app/Log.h"
#include "platform/app/Time.h"
#include "platform/engine/Engine.h"
#include "platform/scene/AssetPrefetch.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/ScenePreparation.h"
#include "platform/scene/Templates.h"
#include "platform/storage/Content.h"
#include "platform/storage/Resources.h"

namespace quor {
namespace {

// Seconds on a clock that never runs backwards, fit for deadlines but not for the time of day.
double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// Headless runs and tests step a virtual clock; their loads complete in frames fixed by the data.
bool VirtualClock() { return !Engine::Exists() || Engine::Current().Config().virtualClock; }

std::string FileOf(const std::string& name) { return "scenes/" + name + ".json"; }

// What the reading found goes to the templates, which build from it when asked; the assets
// it names start loading on threads, those the build needs first first.
void HandOver(ScenePreparation::Result& result) {
  // Holds the templates whose assets were not asked for yet. The callback removes a document as it
  // hands it out, so a template used in many places, or one that refers back to itself, is walked
  // once.
  std::map<std::string, const Json*> docs;
  for (const auto& [name, doc] : result.templates) docs.emplace(name, &doc);
  AssetPrefetch prefetch([&docs](const std::string& name) -> const Json* {
    auto it = docs.find(name);
    if (it == docs.end()) return nullptr;
    const Json* doc = it->second;
    docs.erase(it);
    return doc;
  });
  if (result.scene) prefetch.Scene(*result.scene);
  // Templates the scene's own walk did not reach come last.
  for (const auto& [name, doc] : result.templates) {
    if (docs.erase(name)) prefetch.Entry(doc);
  }
  Templates& templates = SceneGraph::Current().GetTemplates();
  // Moves the documents away, so it has to follow the prefetching, which reads them through
  // pointers.
  for (auto& [name, doc] : result.templates) templates.Offer(name, std::move(doc));
}

}  // namespace

SceneManager::PendingLoad::PendingLoad(std::string n, int64_t frame) : name(std::move(n)), requestedFrame(frame) {}
SceneManager::PendingLoad::~PendingLoad() = default;

SceneManager::SceneManager() = default;
SceneManager::~SceneManager() = default;

SceneManager& SceneManager::Get() { return SceneGraph::Current().Scenes(); }

// Also finds a scene that is marked for unloading, as it stays in the list until ProcessUnloads.
// Null when no scene has the handle.
Scene* SceneManager::Find(int handle) const {
  for (auto& s : scenes_) {
    if (s->handle_ == handle) return s.get();
  }
  return nullptr;
}

SceneOperation SceneManager::LoadAdditive(std::string name) {
  auto load = std::make_unique<PendingLoad>(std::move(name), Time::FrameCount());
  load->preparation = std::make_unique<ScenePreparation>(load->name, SceneGraph::Current().GetTemplates().Known());
  SceneOperation op = load->op;
  loads_.push_back(std::move(load));
  return op;
}

// The persistent scene and scenes already on their way out are left alone.
SceneOperation SceneManager::LoadSingle(std::string name) {
  for (auto& s : scenes_) {
    if (!s->persistent_ && !s->unloading_) Unload(SceneHandle{s->handle_});
  }
  // The unloads run at the end of this frame, the load at the start of the next.
  return LoadAdditive(std::move(name));
}

// Reads and builds within the call instead of over frames. On failure it logs and returns a handle
// with id 0, and no scene is added, since Place runs only after a complete build.
SceneHandle SceneManager::LoadNow(const std::string& name) {
  auto result = ScenePreparation::ReadNow(name, SceneGraph::Current().GetTemplates().Known());
  if (!result.scene) {
    Log::Error(result.error);
    return {};
  }
  HandOver(result);
  std::vector<std::unique_ptr<Object>> roots;
  try {
    roots = SceneBuilder(FileOf(name)).BuildScene(*result.scene);
  } catch (const std::exception& e) {
    Log::Error("Scene '" + name + "' could not be loaded: " + e.what());
    return {};
  }
  return {Place(name, std::move(roots))->handle_};
}

// The scene is listed, has its roots and reads as loaded before any object wakes, so hooks can
// already find it. The loaded event follows once the roots have been woken.
Scene* SceneManager::Place(const std::string& name, std::vector<std::unique_ptr<Object>> roots) {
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

// Takes a load as far as this frame allows and picks up where the last call stopped: no builder
// means still reading, a set assetsAskedAt means waiting for assets, otherwise entries are built.
// In real time deadline is the limit; under the virtual clock take and objects are.
SceneManager::Progress SceneManager::Advance(PendingLoad& load, double deadline, bool take, size_t& objects,
                                            std::string& error) {
  const bool virtualClock = VirtualClock();
  try {
    if (!load.builder) {
      // In real time this may wait for the reader, but no longer than what is left of the frame's
      // share.
      if (virtualClock ? !take : !load.preparation->WaitFor(deadline - Now())) return Progress::Working;
      auto result = load.preparation->Take();
      load.preparation.reset();
      if (!result.scene) {
        error = result.error;
        return Progress::Failed;
      }
      // Compared after HandOver to tell whether it started any new asset loads.
      const size_t asked = Resources::PrefetchesStarted();
      HandOver(result);
      // The builder keeps pointers into the document, so the load holds it on the heap for as long
      // as the build goes on.
      load.doc = std::make_unique<Json>(std::move(*result.scene));
      load.builder = std::make_unique<SceneBuilder>(FileOf(load.name));
      load.builder->Begin(*load.doc);
      // The assets asked for just now load before the build needs them: under the virtual
      // clock for a frame (a load that brings nothing new still ends in the next frame), in
      // real time for as many frames as they take.
      if (Resources::PrefetchesStarted() != asked) {
        if (virtualClock) return Progress::Working;
        load.assetsAskedAt = Now();
      }
    }
    if (load.assetsAskedAt >= 0.0) {
      // The wait has an upper limit, so a slow asset delays the build but does not block it for
      // good.
      if (Resources::PrefetchesUnderWay() > 0 && Now() - load.assetsAskedAt < LoadAssetWaitSeconds) {
        return Progress::Working;
      }
      load.assetsAskedAt = -1.0;
    }
    while (!load.built) {
      // Checked before each Step, so one Step may overrun the limit but no other follows it in
      // this frame.
      if (virtualClock ? objects == 0 : Now() >= deadline) return Progress::Working;
      if (load.firstBuildFrame < 0) load.firstBuildFrame = Time::FrameCount();
      load.lastBuildFrame = Time::FrameCount();
      const size_t before = load.builder->Made();
      load.built = load.builder->Step();
      // Capped because the count is unsigned: with 5 objects left and a template copy of 8, it
      // drops to 0 instead of wrapping round.
      objects -= std::min(objects, load.builder->Made() - before);
    }
  } catch (const std::exception& e) {
    error = "Scene '" + load.name + "' could not be loaded: " + e.what();
    return Progress::Failed;
  }
  return Progress::Built;
}

// Loads requested in this very frame are left out, which lets the unloads that LoadSingle queued
// run first.
void SceneManager::CompletePendingLoads() {
  const int64_t frame = Time::FrameCount();
  const bool virtualClock = VirtualClock();
  // One deadline for all loads of the frame, so later ones get what the earlier ones left over.
  const double deadline = Now() + LoadSecondsPerFrame;
  // By pointer: hooks woken here may ask for more loads, which wait for the next frame.
  std::vector<PendingLoad*> due;
  for (auto& load : loads_) {
    if (load->requestedFrame < frame) due.push_back(load.get());
  }
  // Under the virtual clock the frame's objects are shared by the loads in order.
  size_t objects = LoadObjectsPerFrame;
  // Loads asked for in one frame (next to each other in the list) end in one frame, in order.
  for (size_t first = 0; first < due.size();) {
    // Requests from frames 4, 4 and 5 form two groups: the first two, then the last.
    size_t end = first;
    while (end < due.size() && due[end]->requestedFrame == due[first]->requestedFrame) ++end;
    // Fixes once per group the frame in which its data counts as read. Asked for in frame 10, a
    // load two and a half times LoadBytesPerFrame in size is due in 10 + 1 + 2 = 13; the whole
    // group takes the latest such frame.
    if (virtualClock && due[first]->readFrame < 0) {
      int64_t latest = 0;
      for (size_t i = first; i < end; ++i) {
        const size_t bytes = due[i]->preparation->Size();
        latest = std::max(latest, due[i]->requestedFrame + 1 + static_cast<int64_t>(bytes / LoadBytesPerFrame));
      }
      for (size_t i = first; i < end; ++i) due[i]->readFrame = latest;
    }
    const bool take = virtualClock && frame >= due[first]->readFrame;
    bool finished = true;
    for (size_t i = first; i < end; ++i) {
      PendingLoad& load = *due[i];
      // The result is not needed here, because load.built and load.error record the outcome. A
      // failed or finished load is not advanced again while it waits for its group.
      if (load.error.empty() && !load.built) Advance(load, deadline, take, objects, load.error);
      // A build spread over frames wakes in a frame of its own, not on top of its last piece.
      const bool spread = load.lastBuildFrame > load.firstBuildFrame && load.lastBuildFrame == frame;
      finished = finished && ((load.built && !spread) || !load.error.empty());
    }
    if (finished) {
      for (size_t i = first; i < end; ++i) Finish(*due[i]);
    }
    first = end;
  }
}

// Ends a load either way. The load is owned locally from here on, so it outlives changes that
// hooks make to loads_ while the scene wakes.
void SceneManager::Finish(PendingLoad& load) {
  // Out of the list before anything wakes, so the scene no longer reads as loading.
  std::unique_ptr<PendingLoad> owned;
  for (auto it = loads_.begin(); it != loads_.end(); ++it) {
    if (it->get() != &load) continue;
    owned = std::move(*it);
    loads_.erase(it);
    break;
  }
  if (!owned) return;
  if (!owned->error.empty()) {
    Log::Error(owned->error);
    owned->op.Fail(owned->error);
    return;
  }
  // The handle is stored before Complete, so whoever acts on the completion can already read the
  // scene from the operation.
  Scene* scene = Place(owned->name, owned->builder->TakeRoots());
  *owned->op.scene_ = SceneHandle{scene->handle_};
  owned->op.Complete();
}

// Names need not be unique; the first loaded scene of that name not yet marked is taken.
SceneOperation SceneManager::Unload(std::string_view name) {
  for (auto& s : scenes_) {
    if (s->name_ == name && s->loaded_ && !s->unloading_) return Unload(SceneHandle{s->handle_});
  }
  SceneOperation op;
  op.Fail("Scene '" + std::string(name) + "' is not loaded");
  Log::Error(op.Error());
  return op;
}

// Only marks the scene and queues the work, so its objects live on until ProcessUnloads. A second
// request for the same scene fails.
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

// Looks at the list afresh for each root, so roots that teardown hooks add are destroyed too.
void SceneManager::Teardown(Scene& scene) {
  scene.unloading_ = true;
  scene.loaded_ = false;
  while (!scene.roots_.empty()) {
    Object& root = *scene.roots_.back();
    SceneGraph::Current().DestroyNow(ObjectAccess::Detach(root));
  }
}

void SceneManager::ProcessUnloads() {
  // The queue is emptied first, so unloads that hooks ask for wait for the next call.
  auto due = std::move(unloads_);
  unloads_.clear();
  for (auto& u : due) {
    Scene* scene = Find(u.handle);
    if (!scene) continue;
    // Copied because the scene is freed before the log line is written.
    const std::string name = scene->name_;
    Teardown(*scene);
    std::erase_if(scenes_, [&](const auto& s) { return s->handle_ == u.handle; });
    // Passes the active role to the first loaded scene that is not the persistent one; 0 means
    // there is none.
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
    // The scene is already gone, so listeners can compare this handle but no longer reach a scene
    // through it.
    sceneUnloaded_.Raise(SceneHandle{u.handle});
    u.op.Complete();
  }
}

// Pending loads go first so that none can finish later. The persistent scene is torn down as well.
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
  return std::any_of(loads_.begin(), loads_.end(), [&](const auto& l) { return l->name == name; });
}

// Unlike IsLoaded, this still returns a scene that waits to be unloaded.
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

// A handle whose scene is gone or not loaded leaves the active scene as it was.
void SceneManager::SetActiveScene(SceneHandle scene) {
  if (Scene* s = scene.Get(); s && s->loaded_) active_ = s->handle_;
}

// Includes the persistent scene once it exists.
std::vector<Scene*> SceneManager::LoadedScenes() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_) {
    if (s->loaded_ && !s->unloading_) out.push_back(s.get());
  }
  return out;
}

// The empty scene counts as loaded at once, without a loaded event, and becomes active only when
// no other is.
SceneHandle SceneManager::CreateScene(std::string name) {
  auto scene = std::make_unique<Scene>(std::move(name), nextHandle_++);
  scene->loaded_ = true;
  Scene* raw = scene.get();
  scenes_.push_back(std::move(scene));
  if (active_ == 0) active_ = raw->handle_;
  return {raw->handle_};
}

// Made on first use and not made active here, so new objects do not end up in it by default.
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

// Moves a root object from its scene to the persistent one. An object already there is left in
// place, so repeated calls change nothing.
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

// Falls back to the first usable ordinary scene, making it active, and creates one when there is
// none. This always yields a scene, even while the active one is waiting to be unloaded.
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
