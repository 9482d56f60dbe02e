#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/BaseComponent.h"
#include "platform/math/Bounds.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Ref.h"

namespace quor {
class Camera;
class Collider;
class Collider2D;
class Object;
class Sequence;
}  // namespace quor

// The base of every screen element: it knows its enclosing view, shows and hides its
// non-sequence children, and animates through its view sequences (direct children that
// carry a quor::Sequence, keyed by name without a trailing "Sequence"). "Intro" plays when
// it is shown animated and "Outro" before it is hidden. A pending end action runs exactly
// once: when its sequence stands at its last frame and no longer plays, or when the
// sequence is stopped or replaced.
class GuiView : public BaseComponent {
 public:
  using Action = std::function<void()>;

  int ZIndex = 0;
  quor::Ref<GuiView> Parent;
  std::map<std::string, quor::Ref<quor::Sequence>> Sequences;
  quor::Bounds Bounds;
  quor::Ref<quor::Collider> Collider;
  quor::Ref<quor::Collider2D> Collider2D;
  bool Hiding = false;
  bool Visible = false;

  void Fields(quor::FieldVisitor& f) override;
  void OnWake() override;
  void OnFrame() override;
  void OnParentChanged() override;

  virtual void Show();
  virtual void Hide();
  virtual void ShowAnimated();
  virtual void HideAnimated();
  virtual void UpdateText() {}
  virtual void Message(const std::string& /*message*/) {}
  // A true answer handles the event and stops it bubbling up the Parent chain.
  virtual bool OnTouchBegan(int /*index*/, const glm::vec3& /*position*/) { return false; }
  virtual bool OnTouchEnded(int /*index*/, const glm::vec3& /*position*/, bool /*inside*/) { return false; }
  // The view's grab of a touch was taken away.
  virtual void OnTouchCancel(int /*index*/) {}
  // Focus gained and lost (and mouse hover).
  virtual void OnHoverBegan(const glm::vec3& /*position*/) {}
  virtual void OnHoverEnded(const glm::vec3& /*position*/) {}
  virtual bool OnMenuButton() { return false; }
  virtual bool HandlesMenuButton() { return false; }

  bool HasSequence(const std::string& name) const;
  void Play(const std::string& name, Action onSequenceEnd = nullptr);
  void StopCurrentSequence();
  void PauseCurrentSequence();
  void ResumeCurrentSequence();
  void GoToFirstFrame(const std::string& name);
  void GoToLastFrame(const std::string& name);
  void GoToFrameProportional(const std::string& name, float fraction);
  // Beside the current sequence, leaving it and its end action alone.
  void PlaySingle(const std::string& name);
  void StopSingle(const std::string& name);
  void GoToLastFrameSingle(const std::string& name);
  bool IsPlayingSingle(const std::string& name) const;
  bool IsPlaying() const;
  bool IsPlayingSequence(const std::string& name) const;
  quor::Sequence* CurrentSequence() const { return lastSequence_.Get(); }

  bool TouchEnabled() const { return touchEnabled_; }
  void SetTouchEnabled(bool enabled);
  bool TouchEnabledInHierarchy() const;

  // The 2D collider's world box when there is one, else the 3D collider's.
  quor::Bounds ColliderBounds() const;
  // Bounds as the camera sees them, in screen pixels; far off screen when a collider is
  // disabled, missing, or reaches behind the near plane.
  void UpdateBounds(const quor::Camera& camera);
  // This view is `view` or lies inside it along Parent.
  bool IsParent(const GuiView* view) const;
  void ShowAnimatedInNextFrame();

  static constexpr float FarOff = -10000.0f;

 protected:
  // The view object's non-sequence children, in child order.
  const std::vector<quor::Ref<quor::Object>>& ChildObjects() const { return children_; }

 private:
  void FindParent();
  void CollectSequences();
  bool BuildTestRootIfAlone();
  quor::Sequence* FindSequence(const std::string& name) const;
  void LogMissing(const std::string& name) const;
  // Makes the named sequence current, stopped; none (logged) when it is missing.
  quor::Sequence* MakeCurrent(const std::string& name);
  quor::Routine ShowAnimatedLater();

  bool touchEnabled_ = true;
  std::vector<quor::Ref<quor::Object>> children_;
  quor::Ref<quor::Sequence> lastSequence_;
  Action onSequenceEnd_;
};
