#pragma once

#include <array>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "core/BaseComponent.h"
#include "platform/app/Event.h"
#include "platform/physics/Physics2D.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Ref.h"

namespace quor {
class AudioSource;
class Camera;
class InputPlayer;
struct InputSnapshot;
class Object;
}  // namespace quor

class GuiButton;
class GuiView;
class GuiViews;

// The root of scene "Gui": turns touches, the mouse, keys, a remote and gamepads into calls
// on views. A touch begins on the view under it and bubbles up the Parent chain until a
// view takes it; a view may grab a touch, and then its end goes to the grabber first. The
// keyboard or remote focus moves between buttons by direction, the back key walks the
// focused chain, and two restrictions hold screen-wide: only some views take touch, only
// one view is drawn.
class Gui : public BaseComponent {
 public:
  struct Touch {
    int Id = 0;
    quor::Ref<GuiView> Grab;
    glm::vec3 Position{0.0f};
  };
  enum class Direction { Up = 0, Left = 1, Right = 2, Down = 3 };

  static constexpr int HitCapacity = 20;

  quor::Ref<GuiView> Hover;
  quor::Ref<GuiView> FocusView;
  quor::Event<GuiView*> FocusChanged;
  quor::Ref<quor::AudioSource> TextLoop;
  quor::Ref<quor::Camera> GuiCamera;
  quor::Ref<quor::Camera> SecondaryCamera;

  void Fields(quor::FieldVisitor& f) override;
  void OnWake() override;
  void OnBegin() override;
  void OnFrame() override;
  void OnTeardown() override;

  // The root: the first Gui that woke and still lives; none before scene "Gui" wakes.
  static Gui* Instance();
  static bool HasInstance() { return Instance() != nullptr; }
  // The registry of views; none without a root or a registry.
  static GuiViews* Views();
  // Runs the action at once when a root exists; else loads scene "Gui" (unless a load is
  // already under way) in a routine on `context` and runs the action two frame ends later.
  static void RunOnInstance(quor::Component& context, std::function<void()> onInstance);
  static bool AndroidTV();
  static bool AppleTV() { return false; }
  static bool TV() { return AndroidTV(); }
  static glm::vec3 DirectionToVector(Direction direction);
  // Gives every object of the subtree on layer `source` the layer `target`, root first.
  static void ChangeLayer(quor::Object& object, int source, int target);

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  GuiView* OnlyTouchView() const;
  void SetOnlyTouchView(GuiView* view);
  const std::vector<quor::Ref<GuiView>>& OnlyTouchViews() const { return onlyTouchViews_; }
  void SetOnlyTouchViews(std::vector<quor::Ref<GuiView>> views) { onlyTouchViews_ = std::move(views); }
  GuiView* OnlyVisibleView() const { return onlyVisibleView_.Get(); }
  void SetOnlyVisibleView(GuiView* view);
  int GuiLayer() const { return guiLayer_; }

  GuiView* FindViewInPosition(const glm::vec3& screenPoint);
  Touch& FindTouch(int index);
  void GrabTouch(GuiView* view, int index);
  GuiView* FindGrabTouch(int index);
  void ReleaseGrabTouch(int index);
  void CancelGrabTouches();
  bool IsGrabbing(const GuiView* view) const;
  bool IsGrabbingAny() const;
  glm::vec3 GetTouchPosition(int index);
  bool CanTouch(const GuiView* view) const;
  const std::vector<Touch>& Touches() const { return touches_; }

  void UpdateFocus(GuiView* view);
  void UpdateFocus(const glm::vec3& screenPoint);
  void FocusNextButton(Direction direction);
  void SelectUp() { FocusNextButton(Direction::Up); }
  void SelectDown() { FocusNextButton(Direction::Down); }
  void SelectLeft() { FocusNextButton(Direction::Left); }
  void SelectRight() { FocusNextButton(Direction::Right); }
  void HideAll();
  void UpdateTVAllowExit() {}

  // The routing steps, public so that tests and tools can drive them without a device.
  void TouchBegan(int index, const glm::vec3& point);
  void TouchEnded(int index, const glm::vec3& point);

 private:
  void UpdateTV(const quor::InputSnapshot& input);
  void UpdateTouch(const quor::InputSnapshot& input);
  void CheckJoystick(const quor::InputSnapshot& input);
  void UpdateHover(const glm::vec3& point);
  void BackKey(const quor::InputSnapshot& input);
  void Confirm(const quor::InputSnapshot& input);
  static quor::Routine LoadAndRun(std::function<void()> onInstance);

  quor::Ref<GuiViews> views_;
  std::vector<Touch> touches_;
  std::array<quor::RaycastHit2D, HitCapacity> hits_{};
  quor::InputPlayer* inputPlayer_ = nullptr;
  bool enabled_ = true;
  std::vector<quor::Ref<GuiView>> onlyTouchViews_;
  quor::Ref<GuiView> onlyVisibleView_;
  int guiLayer_ = -1;
  bool supportsTouch_ = false;
  bool mouseButtonDown_ = false;
  std::vector<GuiButton*> buttonList_;
};
