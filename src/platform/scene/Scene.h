#pragma once

#include <memory>
#include <string>
#include <vector>

namespace quor {

class Object;

// A loaded set of root objects with a name. Owned by the scene manager.
class Scene {
 public:
  Scene(std::string name, int handle);
  ~Scene();

  const std::string& Name() const { return name_; }
  int Handle() const { return handle_; }
  bool IsLoaded() const { return loaded_; }
  // The scene that holds objects that survive loads.
  bool Persistent() const { return persistent_; }
  const std::vector<std::unique_ptr<Object>>& Roots() const { return roots_; }
  Object* FirstRoot() const;

 private:
  friend class SceneManager;
  friend class Object;
  friend struct ObjectAccess;
  friend class Transform;
  std::string name_;
  int handle_;
  bool loaded_ = false;
  bool persistent_ = false;
  bool unloading_ = false;
  std::vector<std::unique_ptr<Object>> roots_;
};

// A by-value handle to a scene; invalid once the scene is unloaded.
struct SceneHandle {
  int id = 0;
  Scene* Get() const;
  bool IsValid() const { return Get() != nullptr; }
  bool IsLoaded() const;
  std::string Name() const;
  Object* FirstRoot() const;
  bool operator==(const SceneHandle&) const = default;
};

}  // namespace quor
