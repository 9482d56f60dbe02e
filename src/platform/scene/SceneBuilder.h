#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/scene/Fields.h"

namespace quor {

class Object;

// Builds object trees from scene and template data. Nothing it builds wakes: the caller
// places the trees once everything, references included, is in order. Errors raise a
// DataError that names the file, the object path and the field.
//
// An object entry: {"name", "active", "tag", "layer", "position", "rotation" (Euler
// degrees), "scale", "components": [{"type": name, field: value, ...}], "children": [...]}
// or {"template": name, ...} for a copy of a template with those members changed.
class SceneBuilder {
 public:
  explicit SceneBuilder(std::string file) : file_(std::move(file)) {}

  // A scene document: {"objects": [entries]}.
  std::vector<std::unique_ptr<Object>> BuildScene(const Json& doc);
  // A template document: one entry.
  std::unique_ptr<Object> BuildTemplate(const Json& doc);

  // A scene document a piece at a time, so a large one can be spread over frames: Begin, then
  // Step until it answers true, then TakeRoots. `doc` must outlive the build.
  void Begin(const Json& doc);
  // Builds the next object entry (not its children), or the next piece of a template it is
  // the first to build on; true once every entry is built and the references are resolved.
  bool Step();
  std::vector<std::unique_ptr<Object>> TakeRoots() { return std::move(roots_); }
  // How much has been built so far, in objects, the templates' first builds and copies
  // included: the same for the same data, so loads can be paced by it.
  size_t Made() const { return made_; }

 private:
  // An entry waiting to be built, in document order, and the object it goes under.
  struct Pending {
    const Json* entry;
    Object* parent;
    std::string parentPath;
  };

  // A template the next entry builds on, built a piece at a time before the entry.
  struct TemplateBuild {
    std::string name;
    std::string where;  // the entry that waits for it
    Json doc;
    std::unique_ptr<SceneBuilder> builder;
  };

  void BeginTemplate(const Json& doc);
  // Starts building the template the next entry names, when it is not built yet; true then.
  bool StartTemplate(const Pending& next);
  void Queue(const Json& entries, Object* parent, const std::string& parentPath);
  // An entry's object's name: its own, else its template's, else "Object".
  static std::string NameOf(const Json& entry);
  static std::string PathOf(const std::string& name, const std::string& parentPath);
  void CheckMembers(const Json& entry, const std::string& where) const;
  std::unique_ptr<Object> Build(const Json& entry, const std::string& parentPath, std::string& path);
  void ApplyComponents(Object& object, const Json& list, const std::string& path, bool mayReuse);
  void ApplyHeader(Object& object, const Json& entry, const std::string& path);
  void Resolve(const std::vector<Object*>& roots);
  [[noreturn]] void Fail(const std::string& where, const std::string& what) const;

  std::string file_;
  std::vector<PendingReference> refs_;
  std::vector<Pending> pending_;  // the next entry last
  std::vector<std::unique_ptr<Object>> roots_;
  bool resolved_ = false;
  size_t made_ = 0;
  std::unique_ptr<TemplateBuild> template_;
  std::set<std::string> chain_;  // the templates being built around this one
};

}  // namespace quor
