#include "flight/LanderLinks.h"

LanderLinks::Animators LanderLinks::Animator;
std::function<quor::Object*(std::string_view)> LanderLinks::FindView;
std::function<std::vector<quor::Object*>()> LanderLinks::VisibleViews;
std::function<bool()> LanderLinks::ArrivalWaitingForTap;
std::function<bool()> LanderLinks::PlatformMenuOpen;
std::function<bool()> LanderLinks::TouchRestricted;
std::function<void()> LanderLinks::StartLandingTutorial;
std::function<void()> LanderLinks::CameraShake;
std::function<void()> LanderLinks::CameraShakeAbsorb;

void LanderLinks::Clear() {
  Animator = {};
  FindView = nullptr;
  VisibleViews = nullptr;
  ArrivalWaitingForTap = nullptr;
  PlatformMenuOpen = nullptr;
  TouchRestricted = nullptr;
  StartLandingTutorial = nullptr;
  CameraShake = nullptr;
  CameraShakeAbsorb = nullptr;
}
