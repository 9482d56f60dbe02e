/*
 * Defines, for each supported field type, how it is read from JSON, written, copied and, where it
 * can name assets, prefetched. FieldVisitor's call operator picks FieldTraits<T>::Ops() at compile
 * time and passes the field on as a bare address, so visitors need not know its type. Vectors and
 * nested records call the operations of their parts, so one visit reaches the whole structure.
 * References by object path cannot be set while reading, since the target may not exist yet; they
 * are queued in FieldReadContext::references with a function that assigns them later.
 */
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/app/Errors.h"
#include "platform/math/Bounds.h"
#include "platform/math/Rect.h"
#include "platform/scene/Ref.h"

namespace quor {

class Object;
class Component;
class FieldVisitor;

using Json = nlohmann::json;
using Color = glm::vec4;

// A reference found while reading data, resolved once the whole tree exists.
struct PendingReference {
  std::string path;   // "Root/Child" inside the same file
  std::string where;  // for errors
  // Sets the field from the object at `path`; returns an error text, empty on success.
  std::function<std::string(Object* target)> assign;
};

// Passed down through a read. Readers that go into a part lengthen `where` for it and then put it
// back.
struct FieldReadContext {
  std::string where;
  // Null where no object tree is being built; a Ref field given as a path is then an error.
  std::vector<PendingReference>* references = nullptr;
};

// Maps from source to clone for the tree being copied. With a null map, references keep their
// source targets.
struct FieldCopyContext {
  const std::map<const Object*, Object*>* objects = nullptr;
  const std::map<const Component*, Component*>* components = nullptr;
};

// How one field type reads from data, writes to data and copies itself into a clone; and,
// for the types that name assets (or hold such), asks ahead for the assets `in` names.
struct FieldOps {
  // The address must be that of a field of the type these operations were made for; they cast it
  // unchecked.
  void (*read)(const Json& in, void* field, FieldReadContext& ctx);
  Json (*write)(const void* field);
  void (*copy)(const void* source, void* target, const FieldCopyContext& ctx);
  // Null means the type cannot name an asset, and such fields are left out of the asset field
  // lists.
  void (*prefetch)(const Json& in) = nullptr;
};

// Left undefined, so a field of an unsupported type fails to compile. Enable gives the enable_if
// specialisations below a place for their condition.
template <class T, class Enable = void>
struct FieldTraits;

// Visits each public tunable of a component or a plain record by name.
class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  template <class T>
  void operator()(const char* name, T& value) {
    Visit(name, &value, FieldTraits<T>::Ops());
  }
  // `name` is a plain pointer that CollectVisitor keeps, so it must outlive the visit; a string
  // literal does.
  virtual void Visit(const char* name, void* field, const FieldOps& ops) = 0;
};

// Components have a Fields function too but are excluded: a field refers to one through Ref
// instead of containing it as a record.
template <class T>
concept HasFields = requires(T& t, FieldVisitor& f) { t.Fields(f); } && !std::is_base_of_v<Component, T>;

// Declared noreturn, so readers may use a value right after the check that guards it without an
// else branch.
[[noreturn]] void ThrowFieldError(const FieldReadContext& ctx, const std::string& what);

// Reads every field of `target` from the members of `in`; a member naming no field is an error.
void ReadFields(const Json& in, const std::function<void(FieldVisitor&)>& visit, FieldReadContext& ctx);
Json WriteFields(const std::function<void(FieldVisitor&)>& visit);
// A field that may name an asset (or holds such), and how to ask ahead for what it names.
struct AssetField {
  std::string name;
  void (*prefetch)(const Json& in);
};
// The fields that may name assets: the type's, not the data's, so listed once per type.
std::vector<AssetField> AssetFieldsOf(const std::function<void(FieldVisitor&)>& visit);
// Asks ahead for every asset the members of `in` name in those fields, reading nothing into
// them; a malformed member is left for ReadFields to report.
void PrefetchFields(const Json& in, const std::vector<AssetField>& fields);
// Copies field by field between two records of one type.
void CopyFields(const std::function<void(FieldVisitor&)>& visitSource,
                const std::function<void(FieldVisitor&)>& visitTarget, const FieldCopyContext& ctx);

// Sets or gets one field by name (the developer console); false when there is no such field.
bool SetFieldFromJson(const std::function<void(FieldVisitor&)>& visit, const std::string& name, const Json& value,
                      std::string& error);
bool GetFieldAsJson(const std::function<void(FieldVisitor&)>& visit, const std::string& name, Json& out);

float ReadNumber(const Json& in, const FieldReadContext& ctx);
Color ReadColor(const Json& in, const FieldReadContext& ctx);
glm::quat ReadRotation(const Json& in, const FieldReadContext& ctx);
// The length must match exactly: [1, 2] is refused for N = 3 rather than filled up with zero.
template <int N>
glm::vec<N, float> ReadVector(const Json& in, const FieldReadContext& ctx) {
  if (!in.is_array() || in.size() != N) ThrowFieldError(ctx, "expected an array of " + std::to_string(N) + " numbers");
  glm::vec<N, float> v;
  for (int i = 0; i < N; ++i) v[i] = ReadNumber(in[i], ctx);
  return v;
}

// Copies by assignment and ignores the context. Types that hold object references need their own
// Copy, or a clone would go on pointing into its source.
template <class T>
struct PlainFieldTraits {
  static void Copy(const void* s, void* t, const FieldCopyContext&) { *static_cast<T*>(t) = *static_cast<const T*>(s); }
};

template <>
struct FieldTraits<bool> : PlainFieldTraits<bool> {
  // Whole numbers are accepted as well: 0 reads as false and 2 as true. A fraction or a text is
  // refused.
  static void Read(const Json& in, void* f, FieldReadContext& ctx) {
    if (in.is_boolean()) *static_cast<bool*>(f) = in.get<bool>();
    else if (in.is_number_integer()) *static_cast<bool*>(f) = in.get<int64_t>() != 0;
    else ThrowFieldError(ctx, "expected true or false");
  }
  static Json Write(const void* f) { return *static_cast<const bool*>(f); }
  static const FieldOps& Ops() { static const FieldOps ops{&Read, &Write, &Copy}; return ops; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> : PlainFieldTraits<T> {
  static void Read(const Json& in, void* f, FieldReadContext& ctx) {
    // The test is on how the number is stored, not its value, so 3 passes while 3.0 is refused as
    // a floating-point number.
    if (!in.is_number_integer()) ThrowFieldError(ctx, "expected a whole number");
    *static_cast<T*>(f) = static_cast<T>(in.get<int64_t>());
  }
  static Json Write(const void* f) { return *static_cast<const T*>(f); }
  static const FieldOps& Ops() { static const FieldOps ops{&Read, &Write, &PlainFieldTraits<T>::Copy}; return ops; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> : PlainFieldTraits<T> {
  static void Read(const Json& in, void* f, FieldReadContext& ctx) {
    // Whole numbers pass too, so 3 reads as 3.0.
    if (!in.is_number()) ThrowFieldError(ctx, "expected a number");
    *static_cast<T*>(f) = static_cast<T>(in.get<double>());
  }
  static Json Write(const void* f) { return *static_cast<const T*>(f); }
  static const FieldOps& Ops() { static const FieldOps ops{&Read, &Write, &PlainFieldTraits<T>::Copy}; return ops; }
};

// Enumerations are stored as their numbers.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> : PlainFieldTraits<T> {
  // Only the number is accepted; an enumerator's name given as text is refused.
  static void Read(const Json& in, void* f, FieldReadContext& ctx) {
    if (!in.is_number_integer()) ThrowFieldError(ctx, "expected a whole number");
    *static_cast<T*>(f) = static_cast<T>(in.get<int64_t>());
  }
  static Json Write(const void* f) { return static_cast<int64_t>(*static_cast<const T*>(f)); }
  static const FieldOps& Ops() { static const FieldOps ops{&Read, &Write, &PlainFieldTraits<T>::Copy}; return ops; }
};

template <>
struct FieldTraits<std::string> : PlainFieldTraits<std::string> {
  // Numbers are not turned into text: 5 is refused where "5" is accepted.
  static void Read(const Json& in, void* f, FieldReadContext& ctx) {
    if (!in.is_string()) ThrowFieldError(ctx, "expected a text");
    *static_cast<std::string*>(f) = in.get<std::string>();
  }
  static Json Write(const void* f) { return *static_cast<const std::string*>(f); }
  static const FieldOps& Ops() { static const FieldOps ops{&Read, &Write, &Copy}; return ops; }
};

template <int N>
struct FieldTraits<glm::vec<N, float>> : PlainFieldTraits<glm::vec<N, float>> {
  using V = glm::vec<N, float>;
  static void Read(const Json& in, void* f, FieldReadContext& ctx) {
    // Four components are read as a colour, so such a field also takes "#rrggbb" text or three
    // numbers, with the fourth component set to 1. Other sizes take only an array of exactly N
    // numbers.
    if constexpr (N == 4) *static_cast<V*>(f) = ReadColor(in, ctx);
    else *static_cast<V*>(f) = ReadVector<N>(in, ctx);
  }
  // Colours are written as numbers too, so one read from "#ff0000" comes back as [1, 0, 0, 1].
  static Json Write(const void* f) {
    Json out = Json::array();
    for (int i = 0; i < N; ++i) out.push_back((*static_cast<const V*>(f))[i]);
    return out;
  }
  static const FieldOps& Ops() { static const FieldOps ops{&Read, &Write, &PlainFieldTraits<V>::Copy}; return ops; }
};

// Needed on its own because glm::ivec2 holds int, which the float vector traits above do not
// match.
template <>
struct FieldTraits<glm::ivec2> : PlainFieldTraits<glm::ivec2> {
  static void Read(const Json& in, void* f, FieldReadContext& ctx) {
    // Both elements are checked before either is stored, so bad input leaves the field unchanged.
    if (!in.is_array() || in.size() != 2 || !in[0].is_number_integer() || !in[1].is_number_integer())
      ThrowFieldError(ctx, "expected two whole numbers");
    *static_cast<glm::ivec2*>(f) = glm::ivec2(in[0].get<int>(), in[1].get<int>());
  }
  static Json Write(const void* f) {
    auto v = *static_cast<const glm::ivec2*>(f);
    return Json::array({v.x, v.y});
  }
  static const FieldOps& Ops() { static const FieldOps ops{&Read, &Write, &Copy}; return ops; }
};

// Rectangles are written as [x, y, width, height].
template <>
struct FieldTraits<Rect> : PlainFieldTraits<Rect> {
  static void Read(const Json& in, void* f, FieldReadContext& ctx) {
    // Uses ReadVector rather than ReadColor, so a rectangle cannot be given as colour text or with
    // three numbers.
    const glm::vec4 v = ReadVector<4>(in, ctx);
    *static_cast<Rect*>(f) = Rect{v.x, v.y, v.z, v.w};
  }
  static Json Write(const void* f) {
    auto& r = *static_cast<const Rect*>(f);
    return Json::array({r.X, r.Y, r.Width, r.Height});
  }
  static const FieldOps& Ops() { static const FieldOps ops{&Read, &Write, &Copy}; return ops; }
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldTraits<glm::quat> : PlainFieldTraits<glm::quat> {
  static void Read(const Json& in, void* f, FieldReadContext& ctx) { *static_cast<glm::quat*>(f) = ReadRotation(in, ctx); }
  // Defined in Fields.cpp, where the quaternion is turned back into angles.
  static Json Write(const void* f);
  static const FieldOps& Ops() { static const FieldOps ops{&Read, &Write, &Copy}; return ops; }
};

// A box as {"Center": [x, y, z], "Extents": [x, y, z]}.
template <>
struct FieldTraits<Bounds> : PlainFieldTraits<Bounds> {
  static void Read(const Json& in, void* f, FieldReadContext& ctx) {
    if (!in.is_object()) ThrowFieldError(ctx, "expected {\"Center\": [x, y, z], \"Extents\": [x, y, z]}");
    auto& b = *static_cast<Bounds*>(f);
    // Goes through the data's members instead of looking up the two names, so that an unknown
    // member is caught. A missing one keeps its present value.
    for (auto it = in.begin(); it != in.end(); ++it) {
      if (it.key() == "Center") b.Center = ReadVector<3>(*it, ctx);
      else if (it.key() == "Extents") b.Extents = ReadVector<3>(*it, ctx);
      else ThrowFieldError(ctx, "a box has no member '" + it.key() + "'");
    }
  }
  static Json Write(const void* f) {
    auto& b = *static_cast<const Bounds*>(f);
    return {{"Center", {b.Center.x, b.Center.y, b.Center.z}}, {"Extents", {b.Extents.x, b.Extents.y, b.Extents.z}}};
  }
  static const FieldOps& Ops() { static const FieldOps ops{&Read, &Write, &Copy}; return ops; }
};

// Handles a list by running the element type's operations on each element, so lists of records,
// references, assets or further lists work without code of their own.
template <class T>
struct FieldTraits<std::vector<T>> {
  static void Read(const Json& in, void* f, FieldReadContext& ctx) {
    if (!in.is_array()) ThrowFieldError(ctx, "expected an array");
    auto& out = *static_cast<std::vector<T>*>(f);
    // Old elements are dropped, not reused, so a record whose data leaves out a member gets that
    // member's default instead of what stood at the same index before.
    out.clear();
    // Sized in full before any element is read: a Ref element queues its own address for later,
    // and growing the vector afterwards would leave that address dangling.
    out.resize(in.size());
    const std::string where = ctx.where;
    for (size_t i = 0; i < in.size(); ++i) {
      // Built from the saved text each time, so the third element of a field Points ends in "field
      // 'Points'[2]" and indices do not pile up.
      ctx.where = where + "[" + std::to_string(i) + "]";
      FieldTraits<T>::Ops().read(in[i], &out[i], ctx);
    }
    ctx.where = where;
  }
  static Json Write(const void* f) {
    Json out = Json::array();
    for (auto& v : *static_cast<const std::vector<T>*>(f)) out.push_back(FieldTraits<T>::Ops().write(&v));
    return out;
  }
  static void Copy(const void* s, void* t, const FieldCopyContext& ctx) {
    auto& src = *static_cast<const std::vector<T>*>(s);
    auto& dst = *static_cast<std::vector<T>*>(t);
    dst.clear();
    dst.resize(src.size());
    // Each element is copied through its own operation, not by assigning the vector, so references
    // inside the elements are remapped to the clone.
    for (size_t i = 0; i < src.size(); ++i) FieldTraits<T>::Ops().copy(&src[i], &dst[i], ctx);
  }
  static void Prefetch(const Json& in) {
    if (!in.is_array()) return;
    // The element's prefetch is called without a null check, because Ops hands out this function
    // only when there is one.
    for (const Json& element : in) FieldTraits<T>::Ops().prefetch(element);
  }
  static const FieldOps& Ops() {
    // A list can name assets only if its elements can: a vector of floats gets null here, a vector
    // of shared assets gets Prefetch.
    static const FieldOps ops{&Read, &Write, &Copy, FieldTraits<T>::Ops().prefetch ? &Prefetch : nullptr};
    return ops;
  }
};

// A plain record with its own Fields function, written as a JSON object.
template <HasFields T>
struct FieldTraits<T> {
  // Goes through ReadFields, so an unknown member inside a nested record is an error as well,
  // reported under the outer field's name.
  static void Read(const Json& in, void* f, FieldReadContext& ctx) {
    auto& rec = *static_cast<T*>(f);
    ReadFields(in, [&](FieldVisitor& v) { rec.Fields(v); }, ctx);
  }
  static Json Write(const void* f) {
    // Fields is not const because it also serves reading. The cast is harmless here: WriteVisitor
    // only passes the addresses to write operations, which take them as const.
    auto& rec = *const_cast<T*>(static_cast<const T*>(f));
    return WriteFields([&](FieldVisitor& v) { rec.Fields(v); });
  }
  // Copied field by field rather than by assignment, so that a Ref inside the record is remapped
  // to the clone.
  static void Copy(const void* s, void* t, const FieldCopyContext& ctx) {
    auto& src = *const_cast<T*>(static_cast<const T*>(s));
    auto& dst = *static_cast<T*>(t);
    CopyFields([&](FieldVisitor& v) { src.Fields(v); }, [&](FieldVisitor& v) { dst.Fields(v); }, ctx);
  }
  static void Prefetch(const Json& in) {
    // A record without a default constructor cannot be made here to list its fields, so nothing is
    // asked ahead for it.
    if constexpr (std::is_default_constructible_v<T>) {
      // Listed on the first call and kept for the type. The temporary record may go afterwards, as
      // an AssetField holds only a name and a function.
      static const std::vector<AssetField> fields = [] {
        T rec{};
        return AssetFieldsOf([&](FieldVisitor& v) { rec.Fields(v); });
      }();
      PrefetchFields(in, fields);
    }
  }
  // Every record type gets a prefetch, even one without asset fields; its list is then empty and
  // the call does nothing.
  static const FieldOps& Ops() { static const FieldOps ops{&Read, &Write, &Copy, &Prefetch}; return ops; }
};

// Object references: a path inside the same file, {"template": name} for a template,
// or null. A component reference names the object that carries the component.
Object* TemplateByName(const std::string& name, const FieldReadContext& ctx);
Object* RemapObject(const Object* source, const FieldCopyContext& ctx);
Component* RemapComponent(const Component* source, const FieldCopyContext& ctx);
Json WriteObjectPath(const Object* object);
Object* ObjectOf(Component* component);
// The first live component of `target` that `match` accepts, or none.
Component* FindComponentOf(Object* target, bool (*match)(Component&));

// The object itself, or its first component of type T.
template <class T>
T* PickFromObject(Object* target) {
  if constexpr (std::is_same_v<T, Object>) {
    return target;
  } else {
    // The lambda captures nothing, so it converts to a plain function pointer and the search
    // itself can stay in Fields.cpp. The dynamic_cast also accepts classes derived from T.
    Component* c = FindComponentOf(target, [](Component& candidate) { return dynamic_cast<T*>(&candidate) != nullptr; });
    return c ? dynamic_cast<T*>(c) : nullptr;
  }
}

// Takes three forms of data: null and templates are settled at once, while a path waits for the
// object tree. Whatever the form, the Ref ends up at a T picked by PickFromObject.
template <class T>
struct FieldTraits<Ref<T>> {
  static void Read(const Json& in, void* f, FieldReadContext& ctx) {
    auto* ref = static_cast<Ref<T>*>(f);
    if (in.is_null()) {
      ref->Reset();
      return;
    }
    // The type is checked here too, so {"template": 5} falls through to the general message below.
    if (in.is_object() && in.contains("template") && in["template"].is_string()) {
      // Throws for an unknown template, so proto is not null afterwards.
      Object* proto = TemplateByName(in["template"].get<std::string>(), ctx);
      T* picked = PickFromObject<T>(proto);
      if (!picked) ThrowFieldError(ctx, "template '" + in["template"].get<std::string>() + "' has no such component");
      ref->Reset(picked);
      return;
    }
    if (!in.is_string()) ThrowFieldError(ctx, "expected an object path, {\"template\": name} or null");
    if (!ctx.references) ThrowFieldError(ctx, "object paths cannot be resolved here");
    // The lambda keeps the Ref's address, so the object holding the field must stay where it is
    // until the references are resolved. ctx.where is copied now because it changes as reading
    // goes on.
    ctx.references->push_back({in.get<std::string>(), ctx.where, [ref](Object* target) -> std::string {
                                 T* picked = PickFromObject<T>(target);
                                 // Returned rather than thrown, so whoever resolves the list can
                                 // join it to the stored `where`. A null target ends here as well,
                                 // since PickFromObject passes null through.
                                 if (!picked) return "the object has no such component";
                                 ref->Reset(picked);
                                 return {};
                               }});
  }
  static Json Write(const void* f) {
    T* target = static_cast<const Ref<T>*>(f)->Get();
    if (!target) return nullptr;
    // For a component only its object's path is written; reading finds the component again by its
    // type.
    if constexpr (std::is_same_v<T, Object>) return WriteObjectPath(target);
    else return WriteObjectPath(ObjectOf(target));
  }
  static void Copy(const void* s, void* t, const FieldCopyContext& ctx) {
    T* src = static_cast<const Ref<T>*>(s)->Get();
    if constexpr (std::is_same_v<T, Object>) {
      static_cast<Ref<T>*>(t)->Reset(RemapObject(src, ctx));
    } else {
      // RemapComponent returns a plain Component, so the type has to be recovered; a null source
      // stays null.
      static_cast<Ref<T>*>(t)->Reset(src ? dynamic_cast<T*>(RemapComponent(src, ctx)) : nullptr);
    }
  }
  // No prefetch is given, so a Ref that names a template is not among a type's asset fields.
  static const FieldOps& Ops() { static const FieldOps ops{&Read, &Write, &Copy}; return ops; }
};

// Named assets from the resources: a field holding a shared asset is written as its name.
using AssetLoader = std::function<std::shared_ptr<void>(const std::string& name, std::string& error)>;
// Returns the asset as shared_ptr<void>. It must really be of the type asked for, because the
// caller casts it back with static_pointer_cast, which checks nothing.
std::shared_ptr<void> LoadAssetErased(const std::type_info& type, const std::string& name, std::string& error,
                                      const AssetLoader& fallback);
void PrefetchAssetErased(const std::type_info& type, const std::string& name, const AssetLoader& fallback);
std::string AssetNameOf(const void* asset);
// An empty result means failure, with the reason in `error`.
std::optional<Json> LoadResourceJson(const std::string& name, std::string& error);

// A plain record with a Fields function loads from resources/<name>.json.
template <class T>
AssetLoader RecordLoader() {
  // Only records that can be made empty and then filled get a loader. For other types the function
  // returned is empty, and the asset must come from elsewhere.
  if constexpr (HasFields<T> && std::is_default_constructible_v<T>) {
    return [](const std::string& name, std::string& error) -> std::shared_ptr<void> {
      auto json = LoadResourceJson(name, error);
      if (!json) return nullptr;
      auto asset = std::make_shared<T>();
      try {
        // No reference list is given, so a record loaded from a resource cannot refer to objects
        // by path.
        FieldReadContext ctx{"resource '" + name + "'", nullptr};
        ReadFields(*json, [&](FieldVisitor& v) { asset->Fields(v); }, ctx);
      } catch (const std::exception& e) {
        // A bad member or an unknown name becomes an error text and a null asset, so the
        // half-filled record is dropped and never handed out.
        error = e.what();
        return nullptr;
      }
      return asset;
    };
  } else {
    return {};
  }
}

template <class T>
struct FieldTraits<std::shared_ptr<T>> {
  static void Read(const Json& in, void* f, FieldReadContext& ctx) {
    auto* ptr = static_cast<std::shared_ptr<T>*>(f);
    if (in.is_null()) {
      ptr->reset();
      return;
    }
    // Null and text are the only forms: an asset cannot be written inline as an object.
    if (!in.is_string()) ThrowFieldError(ctx, "expected an asset name or null");
    std::string error;
    auto asset = LoadAssetErased(typeid(T), in.get<std::string>(), error, RecordLoader<T>());
    // Thrown before the field is assigned, so a failed load leaves the earlier asset in place.
    if (!asset) ThrowFieldError(ctx, error);
    *ptr = std::static_pointer_cast<T>(asset);
  }
  static Json Write(const void* f) {
    auto& ptr = *static_cast<const std::shared_ptr<T>*>(f);
    if (!ptr) return nullptr;
    // Asks for the name by the asset's address, since the pointer itself does not carry it.
    return AssetNameOf(ptr.get());
  }
  // Only the pointer is copied, so a clone shares the asset with its source.
  static void Copy(const void* s, void* t, const FieldCopyContext&) {
    *static_cast<std::shared_ptr<T>*>(t) = *static_cast<const std::shared_ptr<T>*>(s);
  }
  static void Prefetch(const Json& in) {
    // Passes the same type and fallback loader as Read, so both ask for the asset in the same way.
    // Null and malformed values are skipped, and Read reports the latter.
    if (in.is_string()) PrefetchAssetErased(typeid(T), in.get<std::string>(), RecordLoader<T>());
  }
  static const FieldOps& Ops() { static const FieldOps ops{&Read, &Write, &Copy, &Prefetch}; return ops; }
};

}  // namespace quor
