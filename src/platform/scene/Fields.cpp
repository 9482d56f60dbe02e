/*
 * Reads, writes, copies and finds fields by sending small visitors through a record's Fields
 * function. Each Visit gets a field's name, address and FieldOps, and the visitor picks the
 * operation to run on them. The free functions below wrap one or two such visits. Bad data ends in
 * a DataError thrown by ThrowFieldError, whose text starts with FieldReadContext::where, the place
 * the reader had reached.
 */
#include "platform/scene/Fields.h"

#include <cstdlib>
#include <set>

#include "platform/scene/SceneGraph.h"
#include "platform/scene/Object.h"
#include "platform/scene/Templates.h"

namespace quor {
namespace {

class ReadVisitor : public FieldVisitor {
 public:
  ReadVisitor(const Json& in, FieldReadContext& ctx) : in_(in), ctx_(ctx) {}
  void Visit(const char* name, void* field, const FieldOps& ops) override {
    auto it = in_.find(name);
    // A member missing from the data leaves the field as it was, so defaults set in code stand.
    if (it == in_.end()) return;
    used_.insert(name);
    const std::string where = ctx_.where;
    // With where "record" and field Size, an error inside the read starts with "record: field
    // 'Size'".
    ctx_.where = where + ": field '" + name + "'";
    ops.read(*it, field, ctx_);
    // Put back so that the next field's errors do not carry this field's name.
    ctx_.where = where;
  }
  const std::set<std::string>& Used() const { return used_; }

 private:
  const Json& in_;
  FieldReadContext& ctx_;
  std::set<std::string> used_;
};

class AssetFieldVisitor : public FieldVisitor {
 public:
  // The field's address is ignored, so the list stays valid after the visited record is gone.
  void Visit(const char* name, void*, const FieldOps& ops) override {
    if (ops.prefetch) fields.push_back({name, ops.prefetch});
  }
  std::vector<AssetField> fields;
};

class WriteVisitor : public FieldVisitor {
 public:
  void Visit(const char* name, void* field, const FieldOps& ops) override { out[name] = ops.write(field); }
  Json out = Json::object();
};

class CollectVisitor : public FieldVisitor {
 public:
  // Keeping the address of ops is sound because the traits return a static object; the field
  // addresses hold only as long as the source record.
  void Visit(const char* name, void* field, const FieldOps& ops) override { fields.push_back({name, field, &ops}); }
  struct Entry {
    const char* name;
    void* field;
    const FieldOps* ops;
  };
  std::vector<Entry> fields;
};

// Pairs fields by position. Each type has one static FieldOps, so equal addresses mean equal
// types; a pair that differs is skipped rather than copied through the wrong cast.
class CopyVisitor : public FieldVisitor {
 public:
  CopyVisitor(const std::vector<CollectVisitor::Entry>& source, const FieldCopyContext& ctx)
      : source_(source), ctx_(ctx) {}
  void Visit(const char*, void* field, const FieldOps& ops) override {
    // Both sides are one type, so the fields come in the same order.
    if (index_ < source_.size() && source_[index_].ops == &ops) ops.copy(source_[index_].field, field, ctx_);
    // Counted for a skipped pair as well, so that the fields after it still line up.
    ++index_;
  }

 private:
  const std::vector<CollectVisitor::Entry>& source_;
  const FieldCopyContext& ctx_;
  size_t index_ = 0;
};

class FindVisitor : public FieldVisitor {
 public:
  explicit FindVisitor(const std::string& name) : name_(name) {}
  void Visit(const char* name, void* field, const FieldOps& ops) override {
    // The first field of that name wins.
    if (!found && name_ == name) {
      found = field;
      foundOps = &ops;
    }
  }
  void* found = nullptr;
  const FieldOps* foundOps = nullptr;

 private:
  const std::string& name_;
};

}  // namespace

void ThrowFieldError(const FieldReadContext& ctx, const std::string& what) { throw DataError(ctx.where + ": " + what); }

void ReadFields(const Json& in, const std::function<void(FieldVisitor&)>& visit, FieldReadContext& ctx) {
  if (!in.is_object()) ThrowFieldError(ctx, "expected an object of fields");
  ReadVisitor reader(in, ctx);
  visit(reader);
  // This check needs the finished visit to know which names were used, so when it throws, the
  // known fields have already been written.
  for (auto it = in.begin(); it != in.end(); ++it) {
    if (!reader.Used().count(it.key())) ThrowFieldError(ctx, "no field named '" + it.key() + "'");
  }
}

std::vector<AssetField> AssetFieldsOf(const std::function<void(FieldVisitor&)>& visit) {
  AssetFieldVisitor lister;
  visit(lister);
  // The move is explicit because a member of a local is not moved on return by itself.
  return std::move(lister.fields);
}

void PrefetchFields(const Json& in, const std::vector<AssetField>& fields) {
  if (!in.is_object()) return;
  for (const AssetField& field : fields) {
    // The prefetch pointer is not null here: AssetFieldVisitor lists only fields that have one.
    if (auto it = in.find(field.name); it != in.end()) field.prefetch(*it);
  }
}

Json WriteFields(const std::function<void(FieldVisitor&)>& visit) {
  WriteVisitor writer;
  visit(writer);
  return writer.out;
}

void CopyFields(const std::function<void(FieldVisitor&)>& visitSource,
                const std::function<void(FieldVisitor&)>& visitTarget, const FieldCopyContext& ctx) {
  CollectVisitor collect;
  visitSource(collect);
  CopyVisitor copy(collect.fields, ctx);
  visitTarget(copy);
}

bool SetFieldFromJson(const std::function<void(FieldVisitor&)>& visit, const std::string& name, const Json& value,
                      std::string& error) {
  FindVisitor find(name);
  visit(find);
  if (!find.found) {
    error = "no field named '" + name + "'";
    return false;
  }
  try {
    // Without a reference list, setting a Ref field by object path is refused, while null and a
    // template still work.
    FieldReadContext ctx{"field '" + name + "'", nullptr};
    find.foundOps->read(value, find.found, ctx);
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  return true;
}

bool GetFieldAsJson(const std::function<void(FieldVisitor&)>& visit, const std::string& name, Json& out) {
  FindVisitor find(name);
  visit(find);
  if (!find.found) return false;
  out = find.foundOps->write(find.found);
  return true;
}

float ReadNumber(const Json& in, const FieldReadContext& ctx) {
  if (!in.is_number()) ThrowFieldError(ctx, "expected a number");
  return in.get<float>();
}

Color ReadColor(const Json& in, const FieldReadContext& ctx) {
  if (in.is_string()) {
    // "#rrggbb" or "#rrggbbaa"
    const std::string s = in.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') ThrowFieldError(ctx, "expected a colour as #rrggbb or #rrggbbaa");
    for (size_t i = 1; i < s.size(); ++i) {
      if (!std::isxdigit(static_cast<unsigned char>(s[i]))) ThrowFieldError(ctx, "expected hexadecimal digits");
    }
    // For "#ff8000", channel(3) takes "80", which is 128, and gives 128 / 255, about 0.502.
    auto channel = [&](size_t at) { return static_cast<float>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.0f; };
    return {channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f};
  }
  if (in.is_array() && in.size() == 3) {
    auto v = ReadVector<3>(in, ctx);
    return {v, 1.0f};
  }
  // Anything that is neither a string nor a three-element array ends here, so a two-element array
  // fails with the message for four numbers.
  return ReadVector<4>(in, ctx);
}

glm::quat ReadRotation(const Json& in, const FieldReadContext& ctx) {
  if (in.is_array() && in.size() == 3) return EulerToQuat(ReadVector<3>(in, ctx));
  // No return follows, as ThrowFieldError is declared noreturn.
  ThrowFieldError(ctx, "expected Euler angles in degrees [x, y, z]");
}

Json FieldTraits<glm::quat>::Write(const void* f) {
  // The angles are worked out from the quaternion, so they can differ from the ones read and still
  // mean the same rotation.
  const glm::vec3 e = QuatToEuler(*static_cast<const glm::quat*>(f));
  return Json::array({e.x, e.y, e.z});
}

Object* TemplateByName(const std::string& name, const FieldReadContext& ctx) {
  std::string error;
  Object* proto = SceneGraph::Current().GetTemplates().Get(name, error);
  if (!proto) ThrowFieldError(ctx, error);
  return proto;
}

// A reference to something inside the cloned tree moves to its clone. One that is not in the map,
// or a copy made without a map, keeps pointing at the source's target.
Object* RemapObject(const Object* source, const FieldCopyContext& ctx) {
  if (!source) return nullptr;
  if (ctx.objects) {
    if (auto it = ctx.objects->find(source); it != ctx.objects->end()) return it->second;
  }
  return const_cast<Object*>(source);
}

Component* RemapComponent(const Component* source, const FieldCopyContext& ctx) {
  if (!source) return nullptr;
  if (ctx.components) {
    if (auto it = ctx.components->find(source); it != ctx.components->end()) return it->second;
  }
  return const_cast<Component*>(source);
}

Json WriteObjectPath(const Object* object) { return object ? Json(object->Path()) : Json(nullptr); }
Object* ObjectOf(Component* component) { return component ? &component->GetObject() : nullptr; }

// Dead components still in the list are passed over, so a reference does not settle on one about
// to go.
Component* FindComponentOf(Object* target, bool (*match)(Component&)) {
  if (!target) return nullptr;
  for (auto& c : target->Components()) {
    if (c->IsAlive() && match(*c)) return c.get();
  }
  return nullptr;
}

}  // namespace quor
