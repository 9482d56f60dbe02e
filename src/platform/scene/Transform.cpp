/*
 * Keeps each object's local position, rotation and scale, and derives the world values from them
 * lazily. Setters store local values and mark the subtree dirty; world getters call Refresh, which
 * brings the ancestors up to date first. World setters convert through the parent into local
 * values. The hierarchy itself lives in the objects' parent_ and children_ and the scene's roots_,
 * whose lists own the objects, so reparenting and reordering move owning pointers between or
 * within those lists.
 */
#include "platform/scene/Transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/app/Log.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneManager.h"

namespace quor {
namespace {

// Brings an angle into [0, 360): -30 becomes 330. Adding 360 to a tiny negative can round to
// exactly 360, which the second check turns into 0.
float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  if (d >= 360.0f) d -= 360.0f;
  return d;
}

}  // namespace

glm::quat EulerToQuat(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  // Applied to a vector this turns about z first, then x, then y; QuatToEuler takes apart the same
  // order, so the two must change together.
  return qy * qx * qz;
}

glm::vec3 QuatToEuler(const glm::quat& rotation) {
  // R = Ry * Rx * Rz; m(row, col) with glm's column-major storage.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  auto at = [&](int row, int col) { return m[col][row]; };
  // This element is -sin(x). Rounding can push it just past 1, where asin would give NaN, hence
  // the clamp.
  const float sx = glm::clamp(-at(1, 2), -1.0f, 1.0f);
  float x = std::asin(sx);
  float y;
  float z;
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {
    // With x within about 0.26 degrees of straight up or down, y and z turn about nearly the same
    // axis and cannot be told apart; the whole turn goes to y.
    y = std::atan2(-at(2, 0), at(0, 0));
    z = 0.0f;
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Transform* Transform::Parent() const { return object_.parent_ ? &object_.parent_->transform_ : nullptr; }

Transform& Transform::Root() {
  Transform* t = this;
  while (t->Parent()) t = t->Parent();
  return *t;
}

// A transform counts as its own child here, which is how SetParent also refuses to parent an
// object to itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->Parent()) {
    if (t == &ancestor) return true;
  }
  return false;
}

size_t Transform::ChildCount() const { return object_.children_.size(); }
Transform& Transform::Child(size_t index) const { return object_.children_.at(index)->transform_; }

// Walks down one name per step: "a/b" looks up "a", then "b" below it. Empty parts are skipped, so
// "/a//b" finds the same, and an empty path gives this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (name.empty()) continue;
    Object* child = t->object_.FindChild(name);
    if (!child) return nullptr;
    t = &child->transform_;
  }
  return const_cast<Transform*>(t);
}

int Transform::SiblingIndex() const {
  const auto* list = object_.parent_ ? &object_.parent_->children_ : object_.scene_ ? &object_.scene_->roots_ : nullptr;
  if (!list) return 0;
  for (size_t i = 0; i < list->size(); ++i) {
    if ((*list)[i].get() == &object_) return static_cast<int>(i);
  }
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  auto* list = object_.parent_ ? &object_.parent_->children_
                               : object_.scene_ ? &object_.scene_->roots_ : nullptr;
  if (!list) return;
  const int from = SiblingIndex();
  // The target is the index after the move, since the element is erased before it is inserted: in
  // A B C D, moving A to 2 gives B C A D.
  const int to = glm::clamp(index, 0, static_cast<int>(list->size()) - 1);
  if (from == to) return;
  auto self = std::move((*list)[from]);
  list->erase(list->begin() + from);
  list->insert(list->begin() + to, std::move(self));
}

// The huge index is clamped to the last place.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == Parent()) return;
  if (parent && parent->IsChildOf(*this)) {
    Log::Error("Cannot make " + object_.Name() + " a child of its own descendant " + parent->object_.Name());
    return;
  }
  // The world pose and the scene are read before detaching, while the old links still hold.
  const glm::vec3 position = Position();
  const glm::quat rotation = Rotation();
  const glm::vec3 scale = LossyScale();
  Scene* scene = object_.GetScene();
  // From here self owns the object; one of the branches below must put it in a list, or it is
  // destroyed on return.
  auto self = object_.DetachFromParent();
  if (parent) {
    object_.parent_ = &parent->object_;
    parent->object_.children_.push_back(std::move(self));
  } else if (scene) {
    object_.scene_ = scene;
    scene->roots_.push_back(std::move(self));
  } else {
    // Neither parent nor scene: becomes a root of the active scene.
    Scene& active = SceneManager::Get().ActiveOrDefault();
    object_.scene_ = &active;
    active.roots_.push_back(std::move(self));
  }
  if (worldPositionStays) {
    const glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.0f);
    // World scale is the product along the chain, so a world scale of 6 under a parent of 2 needs
    // a local 3. On an axis where the parent's scale is 0 no local value can restore it, and the
    // division is skipped.
    localScale_ = glm::vec3(parentScale.x != 0 ? scale.x / parentScale.x : scale.x,
                            parentScale.y != 0 ? scale.y / parentScale.y : scale.y,
                            parentScale.z != 0 ? scale.z / parentScale.z : scale.z);
    MarkDirty();
    SetPositionAndRotation(position, rotation);
  } else {
    // The local values stay, but the cached world values came from the old parent. Marking also
    // keeps the rule that nothing below a dirty transform is clean.
    MarkDirty();
  }
  object_.RefreshActivation();
  object_.NotifyParentChanged();
}

void Transform::SetLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& r) {
  localRotation_ = r;
  MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& s) {
  localScale_ = s;
  MarkDirty();
}

void Transform::SetLocalPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
  localPosition_ = p;
  localRotation_ = r;
  MarkDirty();
}

void Transform::MarkDirty() {
  if (dirty_) return;  // children of a dirty transform are dirty already
  dirty_ = true;
  // The stamp moves only when a clean transform turns dirty: two sets with no world read between
  // them give one new stamp.
  changeStamp_ = ++latestChangeStamp_;
  for (auto& child : object_.children_) child->transform_.MarkDirty();
}

void Transform::Refresh() const {
  if (!dirty_) return;
  if (const Transform* parent = Parent()) {
    // The parent must be current first; the climb ends at the first clean ancestor, as everything
    // above a clean transform is clean too.
    parent->Refresh();
    worldScale_ = parent->worldScale_ * localScale_;
    worldRotation_ = parent->worldRotation_ * localRotation_;
    // The offset is scaled, then rotated, then moved: local (1,0,0) under an unrotated parent at
    // (10,0,0) with scale 2 lands at (12,0,0).
    worldPosition_ = parent->worldPosition_ + parent->worldRotation_ * (parent->worldScale_ * localPosition_);
  } else {
    worldScale_ = localScale_;
    worldRotation_ = localRotation_;
    worldPosition_ = localPosition_;
  }
  dirty_ = false;
  // The matrix is rebuilt only when LocalToWorldMatrix is next asked for.
  matrixStale_ = true;
}

glm::vec3 Transform::Position() const {
  Refresh();
  return worldPosition_;
}

void Transform::SetPosition(const glm::vec3& p) {
  if (const Transform* parent = Parent()) {
    SetLocalPosition(parent->InverseTransformPoint(p));
  } else {
    SetLocalPosition(p);
  }
}

glm::quat Transform::Rotation() const {
  Refresh();
  return worldRotation_;
}

void Transform::SetRotation(const glm::quat& r) {
  if (const Transform* parent = Parent()) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(glm::inverse(parent->Rotation()) * r);
  } else {
    SetLocalRotation(r);
  }
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
  SetPosition(p);
  SetRotation(r);
}

glm::vec3 Transform::LossyScale() const {
  Refresh();
  return worldScale_;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  Refresh();
  return worldPosition_ + worldRotation_ * (worldScale_ * p);
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  Refresh();
  // Undoes TransformPoint in reverse order: move, rotation, then scale. An axis scaled to 0 has
  // lost its coordinate and gives 0 instead of a division by zero.
  const glm::vec3 local = glm::inverse(worldRotation_) * (p - worldPosition_);
  return {worldScale_.x != 0 ? local.x / worldScale_.x : 0.0f, worldScale_.y != 0 ? local.y / worldScale_.y : 0.0f,
          worldScale_.z != 0 ? local.z / worldScale_.z : 0.0f};
}

glm::mat4 Transform::LocalToWorldMatrix() const {
  Refresh();
  if (matrixStale_) {
    // Translation times rotation times scale, so the matrix maps points as TransformPoint does.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), worldPosition_);
    m *= glm::mat4_cast(worldRotation_);
    localToWorld_ = glm::scale(m, worldScale_);
    matrixStale_ = false;
  }
  return localToWorld_;
}

}  // namespace quor
