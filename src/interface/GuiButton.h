#pragma once

#include <functional>

#include "interface/GuiView.h"
#include "platform/scene/Component.h"

namespace quor {
class AudioSource;
}
class GuiScroll;

// The press-and-release element: takes a touch, shows its pressed look, clicks when the
// touch ends over it. Its looks are the view sequences "Up", "Down", "UpInactive",
// "DownInactive", "GotFocus" and "LostFocus", all optional; its visuals live under the
// child "Content" (made at wake). Inside a scroll view it shares the finger with the list
// and hands it over once the finger has moved 0.05 inch across the button.
class GuiButton : public GuiView {
 public:
  std::function<void()> Click;
  std::function<void()> Down;
  std::function<void()> Up;
  bool ResetOnClick = true;
  bool Focusable = true;
  quor::Ref<quor::AudioSource> Sound;
  quor::Ref<GuiScroll> Scroll;

  void Fields(quor::FieldVisitor& f) override;
  void OnWake() override;
  void OnEnable() override;
  void OnBegin() override;
  void OnFrame() override;
  void OnParentChanged() override;

  bool OnTouchBegan(int index, const glm::vec3& position) override;
  bool OnTouchEnded(int index, const glm::vec3& position, bool inside) override;
  void OnTouchCancel(int index) override;
  void OnHoverBegan(const glm::vec3& position) override;
  void OnHoverEnded(const glm::vec3& position) override;

  // Back to the released look.
  void Reset();
  bool Active() const { return toggleActive_; }
  void SetActive(bool active);
  bool Pressed() const { return pressed_; }
  const glm::vec3& FocusRotation() const { return focusRotation_; }
  void SetFocusRotation(const glm::vec3& rotation);
  // The pulse of a focused button without "GotFocus": 0.1 at the moment of focus,
  // settling over 0.3 s into 2 % at 7 radians per second.
  static float FocusScale(float t);
  void CreateContentTransform();
  quor::Object* Content() const { return content_.Get(); }

 private:
  glm::vec3 ScreenPosition() const;
  void FindScroll();
  void ApplyFocusRotation(const glm::vec3& rotation);
  void ResetFocusRotation();
  quor::Routine FocusRotationBack();

  bool pressed_ = false;
  float focusStartTime_ = 0.0f;
  bool toggleActive_ = false;
  glm::vec3 focusRotation_{0.0f};
  quor::RoutineHandle focusRotationRoutine_;
  int touchIndex_ = 0;
  glm::vec3 touchStart_{0.0f};
  quor::Ref<quor::Object> content_;
};
