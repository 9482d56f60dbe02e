/*
 * Turns touches and TV focus into the button's looks, callbacks and sound. A touch runs from
 * OnTouchBegan, through OnFrame while it is held, to OnTouchEnded or OnTouchCancel, and pressed_
 * marks that span. Inside a list, OnFrame feeds the drag to the GuiScroll and passes the touch
 * over once the finger has moved far enough across the button. On a TV, focus plays a sequence or
 * pulses the content's scale, and a separate tilt is eased back to zero by a routine when focus
 * leaves.
 */
#include "interface/GuiButton.h"

#include <cmath>

#include "core/Tween.h"
#include "interface/Gui.h"
#include "interface/GuiScroll.h"
#include "platform/anim/Sequence.h"
#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/app/Time.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"

QUOR_COMPONENT(GuiButton);

namespace {

// OnFrame multiplies this by the screen's dots per inch: at 320 dpi the list takes over after 16
// pixels.
constexpr float HandOffInches = 0.05f;
constexpr float FocusRotationSeconds = 0.2f;

}  // namespace

void GuiButton::Fields(quor::FieldVisitor& f) {
  GuiView::Fields(f);
  f("ResetOnClick", ResetOnClick);
  f("Focusable", Focusable);
  f("Sound", Sound);
}

void GuiButton::OnWake() {
  GuiView::OnWake();
  if (GetComponent<quor::Renderer>()) quor::Log::Error("GuiButton " + GetObject().Name() + " has renderer");
  CreateContentTransform();
}

void GuiButton::OnEnable() {
  GuiView::OnEnable();
  Reset();
}

void GuiButton::OnBegin() {
  GuiView::OnBegin();
  FindScroll();
}

void GuiButton::OnParentChanged() {
  GuiView::OnParentChanged();
  FindScroll();
}

void GuiButton::FindScroll() {
  // Cleared first, so a button moved out of a list does not keep pointing at it.
  Scroll.Reset();
  for (quor::Object* o = GetObject().Parent(); o; o = o->Parent()) {
    if (auto* scroll = o->GetComponent<GuiScroll>()) {
      Scroll.Reset(scroll);
      return;
    }
  }
}

// An existing "Content" child is taken as it is, and nothing is moved. Otherwise the visuals go
// under a new one, while sequence children stay directly below the button, the only level
// CollectSequences reads.
void GuiButton::CreateContentTransform() {
  if (content_) return;
  if (quor::Object* existing = GetObject().FindChild("Content")) {
    content_.Reset(existing);
    return;
  }
  quor::Object* content = quor::Object::Create("Content", &GetTransform());
  content->SetLayer(GetObject().Layer());
  content_.Reset(content);
  // Gathered before moving, because SetParent changes the child list this loop walks.
  std::vector<quor::Object*> moving;
  for (auto& child : GetObject().Children()) {
    if (child.get() != content && child->IsAlive() && !child->GetComponent<quor::Sequence>()) moving.push_back(child.get());
  }
  for (quor::Object* child : moving) child->GetTransform().SetParent(&content->GetTransform(), true);
}

// The inactive looks come first while toggleActive_ is false, its starting value; without them the
// button falls back to "Up", then to the first frame of "Down". "LostFocus" is set apart from
// these, as a single, so it does not replace the current sequence.
void GuiButton::Reset() {
  if (!Woken()) return;
  if (HasSequence("LostFocus")) GoToLastFrameSingle("LostFocus");
  if (!toggleActive_) {
    if (HasSequence("UpInactive")) return GoToLastFrame("UpInactive");
    if (HasSequence("DownInactive")) return GoToFirstFrame("DownInactive");
  }
  if (HasSequence("Up")) GoToLastFrame("Up");
  else if (HasSequence("Down")) GoToFirstFrame("Down");
}

void GuiButton::SetActive(bool active) {
  toggleActive_ = active;
  Reset();
}

glm::vec3 GuiButton::ScreenPosition() const {
  Gui* gui = Gui::Instance();
  quor::Camera* camera = gui ? gui->GuiCamera.Get() : nullptr;
  return camera ? camera->WorldToScreenPoint(GetTransform().Position()) : glm::vec3(0.0f);
}

bool GuiButton::OnTouchBegan(int index, const glm::vec3& position) {
  if (!toggleActive_ && HasSequence("DownInactive")) GoToLastFrame("DownInactive");
  else if (HasSequence("Down")) GoToLastFrame("Down");
  if (Down) Down();
  if (Gui* gui = Gui::Instance()) gui->GrabTouch(this, index);
  // Must come before pressed_ is set: SetFocusRotation ignores calls on a pressed button, and the
  // tilt would stay.
  SetFocusRotation(glm::vec3(0.0f));
  pressed_ = true;
  touchIndex_ = index;
  // Kept relative to the button, so movement the button shares with the finger while the list
  // scrolls does not count towards the hand-over.
  touchStart_ = position - ScreenPosition();
  // The list starts its drag without grabbing, so it already has a start point and velocity
  // samples if it takes the touch later.
  if (GuiScroll* scroll = Scroll.Get(); scroll && !Gui::TV()) scroll->OnTouchBeganInternal(index, position, false);
  return true;
}

bool GuiButton::OnTouchEnded(int, const glm::vec3&, bool inside) {
  if (!pressed_) return false;
  pressed_ = false;
  if (inside) {
    // The look is reset before Click runs, so a look set by the callback is not overwritten. With
    // ResetOnClick off the pressed look stays.
    if (ResetOnClick) Reset();
    if (Click) Click();
    if (quor::AudioSource* sound = Sound.Get()) sound->Play();
  } else {
    Reset();
  }
  if (Up) Up();
  return true;
}

// Neither Click nor Up is called for a cancelled touch.
void GuiButton::OnTouchCancel(int) {
  Reset();
  pressed_ = false;
}

void GuiButton::OnFrame() {
  GuiView::OnFrame();
  const bool tv = Gui::TV();
  Gui* gui = Gui::Instance();
  if (tv && gui && gui->FocusView.Get() == this && !HasSequence("GotFocus")) {
    if (quor::Object* content = content_.Get()) {
      const float t = static_cast<float>(quor::Time::RealtimeSinceStartup()) - focusStartTime_;
      content->GetTransform().SetLocalScale(glm::vec3(1.0f + FocusScale(t)));
    }
  }
  GuiScroll* scroll = Scroll.Get();
  if (!scroll || !pressed_ || tv || !gui) return;
  const glm::vec3 moved = gui->GetTouchPosition(touchIndex_) - ScreenPosition();
  if (glm::distance(moved, touchStart_) > HandOffInches * quor::Screen::Dpi()) {
    gui->CancelGrabTouches();
    gui->GrabTouch(scroll, touchIndex_);
  } else {
    // The list drags by itself only while it holds the grab, so until then the button drives each
    // step.
    scroll->OnTouchMove();
  }
}

// Blends from the opening bump b to the steady wave a as x falls from 1 to 0. At t = 0 the result
// is 0.1; at t = 0.15, x is 0.5, b is 0.05 and a about 0.01, giving about 0.03; from t = 0.3 on
// only a is left.
float GuiButton::FocusScale(float t) {
  const float a = std::cos(7.0f * t) * 0.02f;
  const float x = 1.0f - std::clamp(t, 0.0f, 0.3f) / 0.3f;
  const float b = Tween::QuadEaseInOut(x, 0.0f, 1.0f, 1.0f) * 0.1f;
  return a + (b - a) * x;
}

void GuiButton::OnHoverBegan(const glm::vec3& position) {
  GuiView::OnHoverBegan(position);
  if (!Gui::TV()) return;
  Gui* gui = Gui::Instance();
  if (gui && gui->CanTouch(this) && HasSequence("GotFocus")) {
    StopSingle("LostFocus");
    PlaySingle("GotFocus");
  }
  focusStartTime_ = static_cast<float>(quor::Time::RealtimeSinceStartup());
}

void GuiButton::OnHoverEnded(const glm::vec3& position) {
  GuiView::OnHoverEnded(position);
  if (!Gui::TV()) return;
  Gui* gui = Gui::Instance();
  if (gui && gui->CanTouch(this) && TouchEnabledInHierarchy() && HasSequence("LostFocus")) {
    StopSingle("GotFocus");
    PlaySingle("LostFocus");
  } else if (quor::Object* content = content_.Get()) {
    content->GetTransform().SetLocalScale(glm::vec3(1.0f));
  }
  ResetFocusRotation();
}

void GuiButton::SetFocusRotation(const glm::vec3& rotation) {
  if (pressed_) return;
  // A return still under way would overwrite the new tilt on its next frame.
  if (focusRotationRoutine_.id != 0) {
    StopRoutine(focusRotationRoutine_);
    focusRotationRoutine_ = {};
  }
  ApplyFocusRotation(rotation);
}

void GuiButton::ApplyFocusRotation(const glm::vec3& rotation) {
  if (quor::Object* content = content_.Get()) {
    quor::Transform& t = content->GetTransform();
    t.SetLocalEulerAngles(glm::vec3(rotation.y * 5.0f, rotation.x * 5.0f, 0.0f));
    // The shift is a world distance turned into the parent's space, so the parent's scale does not
    // change its visible size. A rotation of (1, 0, 0) gives Euler angles (0, 5, 0) and a shift of
    // -0.06 in x.
    const glm::vec3 world(-rotation.x * 0.06f, rotation.y * 0.06f, 0.0f);
    const quor::Transform* parent = t.Parent();
    t.SetLocalPosition(parent ? parent->InverseTransformPoint(parent->Position() + world) : world);
  }
  focusRotation_ = rotation;
}

void GuiButton::ResetFocusRotation() {
  // A non-zero id means a return is already running, and it is left to finish.
  if (focusRotation_ == glm::vec3(0.0f) || focusRotationRoutine_.id != 0) return;
  if (GetObject().ActiveInHierarchy()) focusRotationRoutine_ = StartRoutine(FocusRotationBack());
  else ApplyFocusRotation(glm::vec3(0.0f));
}

quor::Routine GuiButton::FocusRotationBack() {
  // Copied, because ApplyFocusRotation overwrites focusRotation_ at each step. Halfway, at 0.1 s,
  // half of this tilt is left.
  const glm::vec3 from = focusRotation_;
  const double start = quor::Time::RealtimeSinceStartup();
  for (;;) {
    const float t = static_cast<float>(quor::Time::RealtimeSinceStartup() - start) / FocusRotationSeconds;
    if (t >= 1.0f) break;
    ApplyFocusRotation(from * (1.0f - Tween::CubicEaseInOut(t, 0.0f, 1.0f, 1.0f)));
    co_await quor::NextFrame();
  }
  ApplyFocusRotation(glm::vec3(0.0f));
  // Clearing the handle lets ResetFocusRotation start another return.
  focusRotationRoutine_ = {};
}
