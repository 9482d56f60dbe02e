/*
 * Turns scene and template JSON into object trees, one entry per Step, so that a load can be
 * spread over frames. Entries wait on a stack; each is built, placed under its parent, and then
 * its children are stacked. When an entry names a template that is not built yet, a nested builder
 * makes that template first, across as many Steps as it needs. References between objects are only
 * collected on the way and are resolved once the stack is empty, since they may point at entries
 * built later. Errors leave as a DataError that carries the file and the object path.
 */
#include "platform/scene/SceneBuilder.h"

#include <set>

#include "platform/scene/SceneGraph.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Object.h"
#include "platform/scene/Templates.h"

namespace quor {
namespace {

// Counts the object itself and its whole subtree: a root with two children, one of which has a
// child, gives 4.
size_t CountObjects(const Object& object) {
  size_t count = 1;
  for (const auto& child : object.Children()) count += CountObjects(*child);
  return count;
}

// CheckMembers refuses any key outside this set, so a new entry member has to be added here as
// well as read in Build, Step or ApplyHeader.
const std::set<std::string>& ObjectKeys() {
  static const std::set<std::string> keys{"name", "active", "tag", "layer", "position", "rotation",
                                          "scale", "components", "children", "template"};
  return keys;
}

}  // namespace

void SceneBuilder::Fail(const std::string& where, const std::string& what) const {
  throw DataError(file_ + ": " + where + ": " + what);
}

std::vector<std::unique_ptr<Object>> SceneBuilder::BuildScene(const Json& doc) {
  Begin(doc);
  while (!Step()) {
  }
  return TakeRoots();
}

// The stack starts with a single entry without a parent, so a finished build has exactly one root.
std::unique_ptr<Object> SceneBuilder::BuildTemplate(const Json& doc) {
  BeginTemplate(doc);
  while (!Step()) {
  }
  return std::move(roots_.front());
}

void SceneBuilder::BeginTemplate(const Json& doc) {
  roots_.clear();
  pending_.clear();
  resolved_ = false;
  pending_.push_back({&doc, nullptr, ""});
}

// Clears what an earlier build left, then stacks the top-level entries. The stack keeps pointers
// into doc, not copies.
void SceneBuilder::Begin(const Json& doc) {
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
    throw DataError(file_ + ": expected {\"objects\": [...]}");
  }
  roots_.clear();
  pending_.clear();
  resolved_ = false;
  Queue(doc["objects"], nullptr, "");
}

// Pushed in reverse because Step takes from the back. For entries A and B, where A has a child C,
// the stack goes from B, A to B, C to B, so the build order is A, C, B: parents first, in document
// order.
void SceneBuilder::Queue(const Json& entries, Object* parent, const std::string& parentPath) {
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) pending_.push_back({&*it, parent, parentPath});
}

// Does one piece of work: a Step of the nested template build, the start of one, one entry, or the
// final resolving. When a nested build finishes, the same call goes on to the entry that waited
// for it.
bool SceneBuilder::Step() {
  if (template_) {
    TemplateBuild& build = *template_;
    const size_t before = build.builder->Made();
    bool done = false;
    try {
      done = build.builder->Step();
    } catch (const std::exception& e) {
      // Copied first, because the reset frees the TemplateBuild that holds it. The nested message
      // is put behind this file and entry, so an error deep in a chain of templates names each
      // level.
      const std::string where = build.where;
      template_.reset();
      Fail(where, e.what());
    }
    // Adds just what this nested step made, which keeps Made growing evenly while a template is
    // under construction.
    made_ += build.builder->Made() - before;
    if (!done) return false;
    SceneGraph::Current().GetTemplates().Adopt(build.name, std::move(build.builder->roots_.front()));
    template_.reset();
    // The entry that waited for it is built now.
  }
  if (pending_.empty()) {
    // The flag makes further calls after the end harmless repeats that answer true without
    // resolving again.
    if (!resolved_) {
      std::vector<Object*> raw;
      for (auto& r : roots_) raw.push_back(r.get());
      Resolve(raw);
      resolved_ = true;
    }
    return true;
  }
  if (StartTemplate(pending_.back())) return false;
  // Taken off the stack before Queue runs, since pushing the children may move the vector's
  // storage. The entry pointer stays good because it points into the document.
  const Pending next = std::move(pending_.back());
  pending_.pop_back();
  std::string path;
  auto object = Build(*next.entry, next.parentPath, path);
  // Kept as a plain pointer because ownership moves to the parent or to roots_ on the next lines,
  // while the children still need it as their parent.
  Object* raw = object.get();
  if (next.parent) ObjectAccess::Adopt(*next.parent, std::move(object));
  else roots_.push_back(std::move(object));
  if (next.entry->contains("children")) {
    const Json& children = (*next.entry)["children"];
    if (!children.is_array()) Fail("object '" + path + "'", "'children' must be an array");
    Queue(children, raw, path);
  }
  return false;
}

std::string SceneBuilder::NameOf(const Json& entry) {
  return entry.contains("name") && entry["name"].is_string()           ? entry["name"].get<std::string>()
         : entry.contains("template") && entry["template"].is_string() ? entry["template"].get<std::string>()
                                                                       : std::string("Object");
}

std::string SceneBuilder::PathOf(const std::string& name, const std::string& parentPath) {
  return parentPath.empty() ? name : parentPath + "/" + name;
}

void SceneBuilder::CheckMembers(const Json& entry, const std::string& where) const {
  for (auto it = entry.begin(); it != entry.end(); ++it) {
    if (!ObjectKeys().count(it.key())) Fail(where, "unknown member '" + it.key() + "'");
  }
}

// Answers false when there is nothing to start, and also for a malformed entry, which is left for
// Build to report with its own message.
bool SceneBuilder::StartTemplate(const Pending& next) {
  const Json& entry = *next.entry;
  if (!entry.is_object()) return false;
  auto base = entry.find("template");
  if (base == entry.end() || !base->is_string()) return false;
  const std::string& name = base->get_ref<const std::string&>();
  Templates& templates = SceneGraph::Current().GetTemplates();
  if (templates.IsBuilt(name)) return false;
  const std::string where = "object '" + PathOf(NameOf(entry), next.parentPath) + "'";
  CheckMembers(entry, where);
  // chain_ holds the templates being built around this builder. If A contains B and B contains A,
  // the builder of B has both names in its chain and fails here instead of nesting without end.
  if (chain_.count(name) || templates.IsBuilding(name)) Fail(where, Templates::PathOf(name) + ": the template refers to itself");
  auto build = std::make_unique<TemplateBuild>();
  std::string error;
  if (!templates.TakeDoc(name, build->doc, error)) Fail(where, error);
  build->name = name;
  build->where = where;
  build->builder = std::make_unique<SceneBuilder>(Templates::PathOf(name));
  build->builder->chain_ = chain_;
  build->builder->chain_.insert(name);
  // The builder points into build->doc. That stays valid when build moves into template_, because
  // only the owning pointer moves and the TemplateBuild keeps its address.
  build->builder->BeginTemplate(build->doc);
  template_ = std::move(build);
  return true;
}

// Makes one object without its children and hands its path back through the last parameter, which
// Step passes on to the children. A template copy is made first and the entry's members are
// applied over it.
std::unique_ptr<Object> SceneBuilder::Build(const Json& entry, const std::string& parentPath, std::string& path) {
  if (!entry.is_object()) Fail(parentPath.empty() ? "objects" : "object '" + parentPath + "'", "expected an object entry");
  const std::string name = NameOf(entry);
  path = PathOf(name, parentPath);
  const std::string where = "object '" + path + "'";
  CheckMembers(entry, where);

  std::unique_ptr<Object> object;
  if (entry.contains("template")) {
    if (!entry["template"].is_string()) Fail(where, "'template' must be a template name");
    std::string error;
    Object* proto = SceneGraph::Current().GetTemplates().Get(entry["template"].get<std::string>(), error);
    if (!proto) Fail(where, error);
    object = ObjectAccess::Clone(*proto);
    object->SetName(name);
    // A copy costs as many objects as its whole tree, so pacing by Made sees a large template as
    // more work than a plain object.
    made_ += CountObjects(*object);
  } else {
    object = ObjectAccess::MakeDetached(name);
    ++made_;
  }
  ApplyHeader(*object, entry, path);
  if (entry.contains("components")) ApplyComponents(*object, entry["components"], path, entry.contains("template"));
  return object;
}

// Sets only the members the entry has, so a template copy keeps its own value for the others.
// ctx.where is renewed before each read so that an error names the member.
void SceneBuilder::ApplyHeader(Object& object, const Json& entry, const std::string& path) {
  FieldReadContext ctx{file_ + ": object '" + path + "'", nullptr};
  Transform& t = object.GetTransform();
  if (entry.contains("active")) {
    bool active = true;
    ctx.where = file_ + ": object '" + path + "': active";
    FieldTraits<bool>::Read(entry["active"], &active, ctx);
    ObjectAccess::SetActiveSelf(object, active);
  }
  if (entry.contains("tag")) {
    if (!entry["tag"].is_string()) Fail("object '" + path + "'", "'tag' must be a text");
    object.SetTag(entry["tag"].get<std::string>());
  }
  if (entry.contains("layer")) {
    const Json& layer = entry["layer"];
    // Stays -1 for a layer that is neither text nor an integer, which the range check then
    // refuses.
    int index = -1;
    if (layer.is_string()) index = Layers::NameToLayer(layer.get<std::string>());
    else if (layer.is_number_integer()) index = layer.get<int>();
    if (index < 0 || index >= Layers::Count) Fail("object '" + path + "'", "unknown layer " + layer.dump());
    object.SetLayer(index);
  }
  if (entry.contains("position")) {
    ctx.where = file_ + ": object '" + path + "': position";
    t.SetLocalPosition(ReadVector<3>(entry["position"], ctx));
  }
  if (entry.contains("rotation")) {
    ctx.where = file_ + ": object '" + path + "': rotation";
    t.SetLocalRotation(ReadRotation(entry["rotation"], ctx));
  }
  if (entry.contains("scale")) {
    ctx.where = file_ + ": object '" + path + "': scale";
    const Json& s = entry["scale"];
    // A single number scales all axes alike: 2 becomes (2, 2, 2).
    t.SetLocalScale(s.is_number() ? glm::vec3(s.get<float>()) : ReadVector<3>(s, ctx));
  }
}

void SceneBuilder::ApplyComponents(Object& object, const Json& list, const std::string& path, bool mayReuse) {
  if (!list.is_array()) Fail("object '" + path + "'", "'components' must be an array");
  for (const auto& entry : list) {
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
      Fail("object '" + path + "'", "each component needs a \"type\"");
    }
    const std::string type = entry["type"].get<std::string>();
    Component* target = nullptr;
    // The first component of the type is taken, so two listed entries of one type both change that
    // one on a template copy. On a plain object each entry adds a component of its own.
    if (mayReuse) {
      // On a template copy, a listed type that the template has changes that component.
      for (auto& c : object.Components()) {
        if (c->TypeName() == type) {
          target = c.get();
          break;
        }
      }
    }
    if (!target) {
      auto made = ComponentRegistry::Create(type);
      if (!made) Fail("object '" + path + "'", "unknown component type '" + type + "'");
      target = ObjectAccess::AttachUnwoken(object, std::move(made));
    }
    // A copy, because type and enabled are handled here and must be gone before the rest is read
    // as the component's own fields.
    Json fields = entry;
    fields.erase("type");
    if (fields.contains("enabled")) {
      if (!fields["enabled"].is_boolean()) Fail("object '" + path + "': component '" + type + "'", "'enabled' must be true or false");
      ObjectAccess::SetEnabled(*target, fields["enabled"].get<bool>());
      fields.erase("enabled");
    }
    // Passing refs_ lets references found in the fields be noted for Resolve, as their targets may
    // not exist yet.
    FieldReadContext ctx{file_ + ": object '" + path + "': component '" + type + "'", &refs_};
    ReadFields(fields, [target](FieldVisitor& v) { target->Fields(v); }, ctx);
  }
}

// Paths start at a root's name. "Ship/Deck/Gun" picks the first root called "Ship" and then looks
// for "Deck/Gun" below it; a path without a slash means the root itself. In a nested build the
// only root is the template's, so its references stay inside the template.
void SceneBuilder::Resolve(const std::vector<Object*>& roots) {
  for (auto& ref : refs_) {
    const size_t slash = ref.path.find('/');
    const std::string rootName = ref.path.substr(0, slash);
    Object* target = nullptr;
    for (Object* root : roots) {
      if (root->Name() == rootName) {
        target = root;
        break;
      }
    }
    if (target && slash != std::string::npos) {
      Transform* t = target->GetTransform().Find(ref.path.substr(slash + 1));
      target = t ? &t->GetObject() : nullptr;
    }
    if (!target) throw DataError(ref.where + ": no object at path '" + ref.path + "'");
    // The assignment answers with a text when the target does not suit the field; an empty one
    // means it was set.
    const std::string error = ref.assign(target);
    if (!error.empty()) throw DataError(ref.where + ": '" + ref.path + "': " + error);
  }
  refs_.clear();
}

}  // namespace quor
