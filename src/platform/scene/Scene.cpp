/*
 * Answers questions about a scene, mostly through a by-value handle. SceneHandle looks its scene
 * up again on each call, so a handle kept after the unload yields null, false or an empty name.
 */
#include "platform/scene/Scene.h"

#include "platform/scene/Object.h"
#include "platform/scene/SceneManager.h"

namespace quor {

Scene::Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}
Scene::~Scene() = default;

Object* Scene::FirstRoot() const {
  for (auto& root : roots_) {
    // A destroyed root stays in roots_ until it is freed, so dead ones are passed over.
    if (root->IsAlive()) return root.get();
  }
  return nullptr;
}

Scene* SceneHandle::Get() const { return id != 0 ? SceneManager::Get().Find(id) : nullptr; }
bool SceneHandle::IsLoaded() const {
  Scene* s = Get();
  return s && s->IsLoaded();
}
std::string SceneHandle::Name() const {
  Scene* s = Get();
  return s ? s->Name() : std::string{};
}
Object* SceneHandle::FirstRoot() const {
  Scene* s = Get();
  return s ? s->FirstRoot() : nullptr;
}

}  // namespace quor
