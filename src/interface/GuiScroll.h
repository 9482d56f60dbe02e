#pragma once

#include "interface/GuiView.h"
#include "interface/VelocityTracker.h"
#include "platform/scene/Component.h"

namespace quor {
class BoxCollider2D;
}

// A scrolling list: its Content (the first child) moves by an offset inside the window of
// its 2D box collider. A finger drags the content; past the range the drag gives way
// elastically, up to MaxOffset beyond the edge. Let go, the content keeps its velocity and
// slows down (per axis), and content left beyond the range springs back over BounceTime.
// The range: x in [-(content width - window width), 0], y in [0, content height - window
// height], so the content moves left to show more to the right and up to show more below.
class GuiScroll : public GuiView {
 public:
  quor::Ref<quor::Object> Content;
  glm::vec3 TargetOffset{0.0f};
  glm::vec3 ContentSize{0.0f};
  float MaxOffset = 1.0f;
  float BounceTime = 0.6f;
  float Deacceleration = 1000.0f;
  float DragDelay = 0.1f;
  bool Horizontal = true;
  bool Vertical = true;
  glm::vec3 ContentOrigin{0.0f};
  glm::vec3 OffsetVelocity{0.0f};

  void Fields(quor::FieldVisitor& f) override;
  void OnBegin() override;
  void OnFrame() override;
  void OnLateFrame() override;
  bool OnTouchBegan(int index, const glm::vec3& position) override;
  bool OnTouchEnded(int index, const glm::vec3& position, bool inside) override;

  const glm::vec3& Offset() const { return offset_; }
  // Jumps there: no easing.
  void SetOffset(const glm::vec3& offset);
  glm::vec3 ClampedOffset() const { return ClampOffset(offset_); }
  glm::vec3 ClampOffset(const glm::vec3& offset) const;
  // Centred on the scroll view's local position plus the collider's offset, sized by the collider.
  quor::Bounds Window() const;
  void UpdateContentPosition();
  // Gives every renderer below Content the window's world rectangle as its clip.
  void ClipContent();
  // Eases the content horizontally until the view lies inside the scroll view.
  void ScrollToView(const GuiView& view);
  // A drag begins; `grab` says whether the list takes the touch itself.
  bool OnTouchBeganInternal(int index, const glm::vec3& position, bool grab);
  // One drag step with the dragging touch's current position.
  void OnTouchMove();
  // World units per screen pixel of the GUI camera.
  float ZScale() const;
  float TrackerScale() const;
  // The last fling started; kept after it ends by itself, cleared by a drag that stops it.
  quor::RoutineHandle InertiaRoutine() const { return inertiaRoutine_; }
  const glm::vec3& InertiaVelocity() const { return vel_; }

  // One component of an elastic drag step: free inside the range, fading to nothing at
  // `limit` beyond it when moving further out.
  static float ElasticStep(float value, float clamped, float step, float limit);

 private:
  quor::BoxCollider2D* Box() const;
  quor::Routine Inertia();
  quor::Routine AxisInertia(int axis);

  glm::vec3 offset_{0.0f};
  bool started_ = false;
  mutable quor::Ref<quor::BoxCollider2D> boxCollider_;
  glm::vec3 previousPosition_{0.0f};
  int touchIndex_ = 0;
  float touchBegan_ = 0.0f;
  VelocityTracker velocityTracker_;
  glm::vec3 vel_{0.0f};
  quor::RoutineHandle inertiaRoutine_;
};
