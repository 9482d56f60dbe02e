/*
 * Moves a content object inside a collider's window by keeping two offsets: offset_, where the
 * content is, and TargetOffset, where it should go. Dragging and inertia set both together, while
 * ScrollToView sets only the target and OnFrame eases towards it. UpdateContentPosition carries
 * offset_ to the object. A touch goes through OnTouchBeganInternal, repeated OnTouchMove calls and
 * OnTouchEnded, which starts a routine that slows the content down and springs it back into range.
 */
#include "interface/GuiScroll.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Tween.h"
#include "interface/Gui.h"
#include "platform/app/Time.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"

QUOR_COMPONENT(GuiScroll);

namespace {

// Closer than this, OnFrame lands exactly on the target, which makes the two offsets equal and
// ends the easing.
constexpr float SnapDistance = 0.05f;
constexpr float EaseSeconds = 0.2f;
constexpr float StopSpeed = 0.01f;
constexpr float OutsideBrake = 1.5f;

float Now() { return static_cast<float>(quor::Time::Elapsed()); }

}  // namespace

void GuiScroll::Fields(quor::FieldVisitor& f) {
  GuiView::Fields(f);
  f("Content", Content);
  f("ContentSize", ContentSize);
  f("MaxOffset", MaxOffset);
  f("BounceTime", BounceTime);
  f("Deacceleration", Deacceleration);
  f("DragDelay", DragDelay);
  f("Horizontal", Horizontal);
  f("Vertical", Vertical);
}

void GuiScroll::OnBegin() {
  GuiView::OnBegin();
  if (!Content && GetTransform().ChildCount() > 0) Content.Reset(&GetTransform().Child(0).GetObject());
  // Read before started_ is set: UpdateContentPosition adds the offset to this origin, and does
  // nothing until the origin is known. An offset set earlier takes effect at the end of this
  // method.
  if (quor::Object* content = Content.Get()) ContentOrigin = content->GetTransform().LocalPosition();
  started_ = true;
  UpdateContentPosition();
}

quor::BoxCollider2D* GuiScroll::Box() const {
  if (!boxCollider_) boxCollider_.Reset(GetComponent<quor::BoxCollider2D>());
  return boxCollider_.Get();
}

// Setting both leaves OnFrame nothing to ease, so the object itself moves at the next
// UpdateContentPosition call.
void GuiScroll::SetOffset(const glm::vec3& offset) {
  offset_ = offset;
  TargetOffset = offset;
}

quor::Bounds GuiScroll::Window() const {
  const quor::BoxCollider2D* box = Box();
  if (!box) return {};
  const glm::vec3 center = GetTransform().LocalPosition() + glm::vec3(box->Offset, 0.0f);
  return quor::Bounds(center, glm::vec3(box->Size, 0.0f));
}

// Content 10 wide in a window 4 wide gives x from -6 to 0. Content narrower than the window is
// pinned at 0, as the inner max stops the range from turning inside out. An axis that does not
// scroll passes through unchanged.
glm::vec3 GuiScroll::ClampOffset(const glm::vec3& offset) const {
  const glm::vec3 window = Window().Size();
  glm::vec3 o = offset;
  if (Horizontal) o.x = std::clamp(o.x, -std::max(0.0f, ContentSize.x - window.x), 0.0f);
  if (Vertical) o.y = std::clamp(o.y, 0.0f, std::max(0.0f, ContentSize.y - window.y));
  return o;
}

void GuiScroll::UpdateContentPosition() {
  if (!started_) return;
  if (quor::Object* content = Content.Get()) content->GetTransform().SetLocalPosition(ContentOrigin + offset_);
}

// An orthographic size of 5 on 1000 pixels gives 0.01 units per pixel. Without a usable camera the
// result is 0, so drags move nothing.
float GuiScroll::ZScale() const {
  Gui* gui = Gui::Instance();
  const quor::Camera* camera = gui ? gui->GuiCamera.Get() : nullptr;
  if (!camera || camera->PixelHeight() <= 0) return 0.0f;
  return 2.0f * camera->OrthographicSize / static_cast<float>(camera->PixelHeight());
}

// Turns pixels into content units for the velocity tracker, with a tenth added, so a fling starts
// slightly faster than the finger moved.
float GuiScroll::TrackerScale() const { return ZScale() / GetTransform().LossyScale().x * 1.1f; }

void GuiScroll::OnFrame() {
  GuiView::OnFrame();
  Gui* gui = Gui::Instance();
  if (gui && gui->IsGrabbing(this) && !Gui::TV()) OnTouchMove();
  if (TargetOffset != offset_) {
    if (glm::distance(TargetOffset, offset_) < SnapDistance) {
      offset_ = TargetOffset;
    } else {
      offset_ = quor::Mathf::SmoothDamp(offset_, TargetOffset, OffsetVelocity, EaseSeconds,
                                        std::numeric_limits<float>::infinity(), quor::Time::DeltaTime());
    }
    UpdateContentPosition();
  }
}

void GuiScroll::OnLateFrame() { ClipContent(); }

void GuiScroll::ClipContent() {
  quor::Object* content = Content.Get();
  const quor::BoxCollider2D* box = Box();
  if (!content || !box) return;
  const quor::Bounds window = box->GetBounds();
  const glm::vec4 rect(window.Min().x, window.Min().y, window.Max().x, window.Max().y);
  quor::MaterialPropertyBlock block;
  for (quor::Renderer* renderer : content->GetComponentsInChildren<quor::Renderer>(true)) {
    // Each renderer's own block is read first, so that only the clip changes; one that already has
    // this rectangle is skipped.
    renderer->GetPropertyBlock(block);
    if (const glm::vec4* now = block.FindVector("_ClipRect"); now && *now == rect) continue;
    block.SetVector("_ClipRect", rect);
    renderer->SetPropertyBlock(block);
  }
}

bool GuiScroll::OnTouchBegan(int index, const glm::vec3& position) {
  OnTouchBeganInternal(index, position, true);
  return true;
}

bool GuiScroll::OnTouchBeganInternal(int index, const glm::vec3& position, bool grab) {
  previousPosition_ = position;
  touchIndex_ = index;
  touchBegan_ = Now();
  if (Gui* gui = Gui::Instance(); gui && grab) gui->GrabTouch(this, index);
  const float scale = TrackerScale();
  // Points from an earlier drag would distort the velocity of this one.
  velocityTracker_.Reset();
  velocityTracker_.AddPoint(position.x * scale, position.y * scale, Now());
  return true;
}

// With limit 1, a value 0.5 beyond the edge and an outward step of 0.1, the factor is (cos(pi / 2)
// + 1) / 2 = 0.5, so the value moves 0.05. At the limit the factor is 0. Steps back towards the
// range count in full.
float GuiScroll::ElasticStep(float value, float clamped, float step, float limit) {
  if (value == clamped) return value + step;
  const float outward = quor::Mathf::Sign(value - clamped);
  if (quor::Mathf::Sign(step) != outward) return value + step;
  const float reach = std::min(std::abs(value - clamped) / limit, 1.0f);
  return value + step * std::max((std::cos(reach * std::numbers::pi_v<float>) + 1.0f) * 0.5f, 0.0f);
}

void GuiScroll::OnTouchMove() {
  Gui* gui = Gui::Instance();
  if (!gui) return;
  const glm::vec3 p = gui->GetTouchPosition(touchIndex_);
  const float scale = TrackerScale();
  velocityTracker_.AddPoint(p.x * scale, p.y * scale, Now());
  // A touch must last longer than DragDelay to stop a fling. Until then the previous position
  // still follows the finger, so the content does not jump when the drag takes over. The handle
  // stays set after a fling has ended, so the delay applies then too.
  if (Now() - touchBegan_ > DragDelay) {
    if (inertiaRoutine_.id != 0) {
      StopRoutine(inertiaRoutine_);
      inertiaRoutine_ = {};
    }
  } else if (inertiaRoutine_.id != 0) {
    // The fling still has the content.
    previousPosition_ = p;
    return;
  }
  glm::vec3 d = (p - previousPosition_) * ZScale() / GetTransform().LossyScale().x;
  if (!Horizontal) d.x = 0.0f;
  if (!Vertical) d.y = 0.0f;
  const glm::vec3 clamped = ClampOffset(offset_);
  offset_.x = ElasticStep(offset_.x, clamped.x, d.x, MaxOffset);
  offset_.y = ElasticStep(offset_.y, clamped.y, d.y, MaxOffset);
  // The target follows the drag, or OnFrame would ease the content away from the finger.
  TargetOffset = offset_;
  UpdateContentPosition();
  previousPosition_ = p;
}

bool GuiScroll::OnTouchEnded(int, const glm::vec3&, bool) {
  const glm::vec2 v = velocityTracker_.ComputeCurrentVelocity(1.0f);
  vel_ = glm::vec3(v, 0.0f);
  inertiaRoutine_ = StartRoutine(Inertia());
  return true;
}

// Steps both axes by hand inside one routine, so stopping a single handle stops both. The results
// are taken separately so that y still advances while x runs.
quor::Routine GuiScroll::Inertia() {
  quor::Routine x, y;
  if (Horizontal) x = AxisInertia(0);
  if (Vertical) y = AxisInertia(1);
  for (;;) {
    const bool xRuns = x.Valid() && !x.Done() && x.Step();
    const bool yRuns = y.Valid() && !y.Done() && y.Step();
    if (!xRuns && !yRuns) break;
    co_await quor::NextFrame();
  }
}

quor::Routine GuiScroll::AxisInertia(int axis) {
  float v = vel_[axis];
  const float s = quor::Mathf::Sign(v);
  auto outside = [&] { return offset_[axis] != ClampOffset(offset_)[axis]; };
  // Writes one axis into the current offset, leaving the other axis's progress intact.
  auto place = [&](float value) {
    glm::vec3 o = offset_;
    o[axis] = value;
    SetOffset(o);
    UpdateContentPosition();
  };
  // Content at rest beyond the edge skips straight to the spring. Otherwise it coasts, with v * s
  // as the speed whatever the direction: v = -3 gives s = -1 and speed 3.
  if (!(outside() && v * s <= StopSpeed)) {
    float a = -s * Deacceleration;
    while (v * s > StopSpeed) {
      // The brake compounds on each frame spent outside: 1.5, 2.25, 3.375 times the deceleration.
      if (outside()) a *= OutsideBrake;
      place(offset_[axis] + v * quor::Time::FixedDeltaTime());
      v += a * quor::Time::DeltaTime();
      co_await quor::NextFrame();
    }
    v = 0.0f;
  }
  const float end = ClampOffset(offset_)[axis];
  if (offset_[axis] == end) co_return;
  const float startTime = Now(), from = offset_[axis];
  for (;;) {
    const float elapsed = Now() - startTime;
    // Tested before the division below, so a BounceTime of 0 goes directly to the final placement.
    if (elapsed >= BounceTime) break;
    place(from + (end - from) * Tween::CircEaseInOut(std::min(1.0f, elapsed / BounceTime), 0.0f, 1.0f, 1.0f));
    co_await quor::NextFrame();
  }
  place(ClampOffset(offset_)[axis]);
}

// A right edge at 7 against a window edge at 5 gives dx = 2 and a target 2 further left. The right
// side is tested first, so it wins for a view that sticks out on both sides. A view already inside
// sets the target to the current offset, which ends any easing.
void GuiScroll::ScrollToView(const GuiView& view) {
  const quor::Bounds b = view.ColliderBounds();
  const quor::Bounds w = ColliderBounds();
  float dx = 0.0f;
  if (b.Max().x > w.Max().x) dx = b.Max().x - w.Max().x;
  else if (b.Min().x < w.Min().x) dx = b.Min().x - w.Min().x;
  TargetOffset = offset_ - glm::vec3(dx, 0.0f, 0.0f);
}
