#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace quor {
class Object;
}

// What the lander asks of parts of the game built after it: the model's animator, the GUI
// views that may stay up at a launch, the arrival's tap, the platform menu, the touch restriction, the landing tutorial and the camera
// shakes. Each owner installs its part; until then animators do nothing, no view is up, nothing holds a launch back, and the
// camera does not shake.
class LanderLinks {
 public:
  // The model's animator, on the object it is found on.
  struct Animators {
    // The first animator among the object's descendants, with its root motion switched off.
    std::function<quor::Object*(quor::Object& model)> Find;
    std::function<bool(quor::Object&)> Initialized;
    std::function<void(quor::Object&, std::string_view, bool)> SetBool;
    std::function<void(quor::Object&, std::string_view, float)> SetFloat;
    std::function<void(quor::Object&, bool)> SetEnabled;
  };
  static Animators Animator;

  // The registry view of that name, and every view of the registry that is visible now.
  static std::function<quor::Object*(std::string_view name)> FindView;
  static std::function<std::vector<quor::Object*>()> VisibleViews;
  // Arrival.WaitingForTap; the platform menu's back button is active in the hierarchy;
  // Gui.OnlyTouchView is set and its object active.
  static std::function<bool()> ArrivalWaitingForTap;
  static std::function<bool()> PlatformMenuOpen;
  static std::function<bool()> TouchRestricted;
  // TutorialLandingView.DoTutorial on the registry's TutorialLanding.
  static std::function<void()> StartLandingTutorial;
  // MainCamera.Shake and MainCamera.ShakeAbsorb.
  static std::function<void()> CameraShake;
  static std::function<void()> CameraShakeAbsorb;

  // Empties every link (tests).
  static void Clear();
};
