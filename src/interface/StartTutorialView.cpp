/*
 * Runs the opening lesson as one long routine: it takes the camera, fuel, gravity and input out of
 * normal flight, has the player hold left, then right, then both, and drops the lander near
 * platform 2. DoTutorial starts it; Tutorial awaits HoldPart and Pause between its steps and uses
 * AnimateMainCamera for the two camera moves, with FollowLander running beside the lesson. The
 * values to give back are locals of the routine, except the falling threshold, which a restart
 * must be able to reach.
 */
#include "interface/StartTutorialView.h"

#include <cmath>
#include <utility>

#include "core/Game.h"
#include "core/GameInput.h"
#include "core/SaveGame.h"
#include "core/Tween.h"
#include "flight/AutoLander.h"
#include "flight/AutoLander2.h"
#include "flight/CameraHorizontalFov.h"
#include "flight/Lander.h"
#include "flight/MainCamera.h"
#include "interface/Gui.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Sequence.h"
#include "platform/app/Log.h"
#include "platform/app/Time.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Object.h"
#include "world/WorldGenerator.h"

QUOR_COMPONENT(StartTutorialView);

// The constructor takes w first, so this is the identity, no rotation at all.
const glm::quat StartTutorialView::CloseUpRotation{1.0f, 0.0f, 0.0f, 0.0f};

namespace {

MainCamera* GameCamera() { return Game::HasInstance() ? Game::Instance().MainCamera.Get() : nullptr; }

// Holds and pauses are measured in unscaled time, so a slowed game does not stretch them.
double RealNow() { return quor::Time::UnscaledElapsed(); }

bool Held(bool left) {
  if (!GameInput::HasInstance()) return false;
  const GameInput& input = GameInput::Instance();
  return left ? input.Left : input.Right;
}

}  // namespace

void StartTutorialView::Fields(quor::FieldVisitor& f) {
  GuiView::Fields(f);
  f("LeftHint", LeftHint);
  f("RightHint", RightHint);
  f("LeftHint2", LeftHint2);
  f("RightHint2", RightHint2);
  f("LeftHintSequence", LeftHintSequence);
  f("RightHintSequence", RightHintSequence);
  f("BothHintSequence", BothHintSequence);
  f("LandPlatformOffset", LandPlatformOffset);
  f("LandPlatformVelocity", LandPlatformVelocity);
  f("MinimumHoldTime", MinimumHoldTime);
  f("StartWaitTime", StartWaitTime);
}

// Does nothing without a current lander, or when the lander carries one of the two AutoLander
// components.
void StartTutorialView::DoTutorial() {
  Lander* lander = Game::HasInstance() ? Game::Instance().CurrentLander.Get() : nullptr;
  if (!lander) return;
  const quor::Object& body = lander->GetObject();
  if (body.GetComponent<AutoLander>() || body.GetComponent<AutoLander2>()) return;
  // A run still waiting for the landing on platform 2 (the drop crashed and the lander was
  // put back) gives its threshold back first, or the new run would keep the raised one.
  if (running_) {
    StopAllRoutines();
    if (Lander* previous = lander_.Get(); previous && keptThreshold_) previous->FallingFastMinThreshold = *keptThreshold_;
    running_ = false;
  }
  keptThreshold_.reset();
  lander_.Reset(lander);
  StartRoutine(Tutorial());
}

// Asks for the target position again on each frame, so the camera can ease towards a moving target
// and still end exactly on it. It runs on game time, and a duration of zero jumps straight to the
// end. Easing from a field of view of 90 to 30 passes 60 at half time.
quor::Routine StartTutorialView::AnimateMainCamera(std::function<glm::vec3()> targetPosition, glm::quat targetRotation,
                                                   float targetFov, float duration) {
  quor::Ref<MainCamera> camera(GameCamera());
  if (!camera) co_return;
  quor::Ref<CameraHorizontalFov> fov = camera->HorizontalFov;
  const double start = quor::Time::Elapsed();
  const float startFov = fov ? fov->HorizontalFieldOfView : targetFov;
  const glm::vec3 startPosition = camera->GetTransform().Position();
  const glm::quat startRotation = camera->GetTransform().Rotation();
  for (;;) {
    const float elapsed = static_cast<float>(quor::Time::Elapsed() - start);
    if (elapsed >= duration) break;
    const float e = Tween::CubicEaseInOut(elapsed / duration, 0.0f, 1.0f, 1.0f);
    if (fov) fov->HorizontalFieldOfView = startFov + (targetFov - startFov) * e;
    camera->GetTransform().SetPosition(glm::mix(startPosition, targetPosition(), e));
    camera->GetTransform().SetRotation(glm::slerp(startRotation, targetRotation, e));
    co_await quor::NextFrame();
    // The camera may have gone during the wait, so the reference is tested before the next use.
    if (!camera) co_return;
  }
  if (fov) fov->HorizontalFieldOfView = targetFov;
  camera->GetTransform().SetPosition(targetPosition());
  camera->GetTransform().SetRotation(targetRotation);
}

// Keeps the camera level with the lander in x and y and leaves its depth alone. The loop has no
// end of its own; Tutorial stops it before the second camera move, which sets the same position.
quor::Routine StartTutorialView::FollowLander() {
  for (;;) {
    MainCamera* camera = GameCamera();
    Lander* lander = lander_.Get();
    if (camera && lander) {
      const glm::vec3 l = lander->GetTransform().Position();
      camera->GetTransform().SetPosition({l.x, l.y, camera->GetTransform().Position().z});
    }
    co_await quor::NextFrame();
  }
}

quor::Sequence* StartTutorialView::Timer() const {
  auto it = Sequences.find("Timer");
  return it == Sequences.end() ? nullptr : it->second.Get();
}

// Called on every frame of a wait, so a hint already playing is left alone instead of being
// started over.
void StartTutorialView::StartHint(const quor::Ref<quor::Animation>& hint) {
  quor::Animation* animation = hint.Get();
  if (!animation || animation->IsPlaying()) return;
  animation->GetObject().SetActive(true);
  animation->PlayFirst();
}

void StartTutorialView::StopHint(const quor::Ref<quor::Animation>& hint) {
  if (quor::Animation* animation = hint.Get()) animation->Stop();
}

void StartTutorialView::PlayIfIdle(const quor::Ref<quor::Sequence>& sequence) {
  if (quor::Sequence* s = sequence.Get(); s && !s->IsPlaying()) s->Play();
}

// Parks the stopped sequence at a fraction of its length: with 60 frames, 0.5 sets frame 30 and 0
// sets frame 0.
void StartTutorialView::StopAt(const quor::Ref<quor::Sequence>& sequence, float fraction) {
  quor::Sequence* s = sequence.Get();
  if (!s) return;
  s->Stop();
  s->SetFrame(static_cast<int>(static_cast<float>(s->GetLength()) * fraction));
}

// Returns once the side was held without a break for MinimumHoldTime. Each try plays the hints
// until the press, then runs the timer; letting go early brings the intro back and the next try
// starts from zero.
quor::Routine StartTutorialView::HoldPart(bool left) {
  const quor::Ref<quor::Animation>& hint = left ? LeftHint : RightHint;
  const quor::Ref<quor::Animation>& hint2 = left ? LeftHint2 : RightHint2;
  const quor::Ref<quor::Sequence>& hintSequence = left ? LeftHintSequence : RightHintSequence;
  const char* intro = left ? "LeftIntro" : "RightIntro";
  const char* outro = left ? "LeftOutro" : "RightOutro";
  for (;;) {
    while (!Held(left)) {
      StartHint(hint);
      StartHint(hint2);
      PlayIfIdle(hintSequence);
      co_await quor::NextFrame();
    }
    PlaySingle(outro);
    StopHint(hint2);
    StopAt(hintSequence, 0.5f);
    const double start = RealNow();
    PlaySingle("TimerIntro");
    if (quor::Sequence* timer = Timer()) timer->SetFrame(0);
    float elapsed = 0.0f;
    while (Held(left) && elapsed < MinimumHoldTime) {
      if (quor::Sequence* timer = Timer()) {
        // The timer is not played but set by the time held: with a hold of 2 seconds and 60
        // frames, 0.5 seconds gives frame 15.
        timer->SetFrame(static_cast<int>(std::lround(elapsed / MinimumHoldTime * static_cast<float>(timer->GetLength()))));
      }
      co_await quor::NextFrame();
      elapsed = static_cast<float>(RealNow() - start);
    }
    // Decided by the time and not by the button, so letting go on the very frame that fills the
    // time still counts.
    if (elapsed >= MinimumHoldTime) break;
    PlaySingle("TimerOutro");
    PlaySingle(intro);
  }
  PlaySingle("TimerComplete");
}

// Waits until both sides are let go, so the hold that ended one part does not run on into the
// next. MaxPauseSeconds bounds the wait, and both inputs are cleared either way.
quor::Routine StartTutorialView::Pause() {
  const double start = RealNow();
  while ((Held(true) || Held(false)) && RealNow() - start < MaxPauseSeconds) co_await quor::NextFrame();
  if (GameInput::HasInstance()) GameInput::Instance().Left = GameInput::Instance().Right = false;
}

quor::Routine StartTutorialView::Tutorial() {
  running_ = true;
  Lander* lander = lander_.Get();
  MainCamera* camera = GameCamera();
  Gui* gui = Gui::Instance();
  quor::RigidBody* body = lander ? lander->Rigidbody.Get() : nullptr;
  // Checked before anything is taken over, so this exit has only running_ to reset.
  if (!lander || !camera || !camera->Camera || !body || !gui || !GameInput::HasInstance()) {
    quor::Log::Error("The start tutorial needs the lander, its body, the game camera, the GUI and the input");
    running_ = false;
    co_return;
  }
  GameInput& input = GameInput::Instance();

  // Take-off: the launch velocity carries the lander for a moment.
  input.Enabled = false;
  co_await quor::Seconds(StartWaitTime);
  // The raw pointer from above says nothing about whether the lander still exists; the reference
  // does.
  if (!lander_) co_return;

  // Take over.
  const glm::quat keptRotation = camera->GetTransform().Rotation();
  // From here the camera is placed by this class alone, until the flag is cleared after the move
  // back.
  camera->CustomMovement = true;
  const float keptFuelPerFrame = lander->FuelPerFrame;
  lander->FuelPerFrame = 0.0f;
  // Both limits stay on this view until the outro has ended, when nullptr lifts them.
  gui->SetOnlyTouchView(this);
  gui->SetOnlyVisibleView(this);
  body->SetUseGravity(false);
  const float keptDrag = body->Drag();
  body->SetDrag(1.0f);
  // The 90 has no effect on the picture: without the component AnimateMainCamera leaves the field
  // of view alone.
  const float keptFov = camera->HorizontalFov ? camera->HorizontalFov->HorizontalFieldOfView : 90.0f;
  {
    quor::Routine closeIn = AnimateMainCamera(
        [this] {
          const glm::vec3 l = lander_ ? lander_->GetTransform().Position() : glm::vec3(0.0f);
          MainCamera* rig = GameCamera();
          return glm::vec3(l.x, l.y, rig ? rig->GetTransform().Position().z : 0.0f);
        },
        CloseUpRotation, keptFov / 3.0f, CloseInSeconds);
    // Stepped with the physics, so the lander coasts to a stop as the camera closes in.
    while (closeIn.Step()) {
      // Applied once per physics step, so the slowing does not depend on the frame rate.
      body->SetVelocity(body->Velocity() * CloseInVelocityFactor);
      co_await quor::NextPhysicsStep();
    }
  }
  // The factor only scales the velocity, so what remains is cleared here.
  body->SetVelocity(glm::vec3(0.0f));
  quor::Camera& view = *camera->Camera;
  const uint32_t keptCullingMask = view.CullingMask;
  view.CullingMask &= ~quor::Layers::Mask({"Default"});
  // Started after the close-in, which sets the camera position itself.
  follow_ = StartRoutine(FollowLander());

  if (quor::Sequence* timer = Timer()) timer->GetObject().SetActive(true);
  Show();
  Play("Intro");
  input.Enabled = true;
  // In the first two parts only the side being taught is enabled.
  input.RightEnabled = false;
  PlaySingle("LeftIntro");

  // Part 1: the left thruster.
  co_await HoldPart(true);
  // HoldPart left the sequence parked at its middle; this takes it back to the start.
  StopAt(LeftHintSequence, 0.0f);
  Play("Part1Out");
  co_await Pause();
  PlaySingle("Part2In");
  input.RightEnabled = true;
  input.LeftEnabled = false;
  PlaySingle("RightIntro");

  // Part 2: the right thruster.
  co_await HoldPart(false);
  input.LeftEnabled = true;
  StopAt(RightHintSequence, 0.0f);
  Play("Part2Out");
  co_await Pause();
  PlaySingle("Part3In");
  PlaySingle("LeftIntro");
  PlaySingle("RightIntro");

  // Part 3: both, no hold asked.
  while (!(Held(true) && Held(false))) {
    // Repeats until both sides are down on the same frame; one side alone keeps the hints going.
    StartHint(LeftHint);
    StartHint(RightHint);
    PlayIfIdle(BothHintSequence);
    co_await quor::NextFrame();
  }
  PlaySingle("LeftOutro");
  StopHint(LeftHint2);
  PlaySingle("RightOutro");
  StopHint(RightHint2);
  StopAt(BothHintSequence, 0.5f);
  Play("Outro");
  if (!lander_) co_return;
  // Without a world generator the offset below is taken from the origin.
  const glm::vec3 platform2 = WorldGenerator::HasInstance() ? WorldGenerator::Instance().GetInstancePosition(2) : glm::vec3(0.0f);
  body->MovePosition(platform2 + LandPlatformOffset);
  co_await quor::NextFrame();
  if (!lander_) co_return;

  // Give back.
  StopRoutine(follow_);
  lander->FuelPerFrame = keptFuelPerFrame;
  view.CullingMask = keptCullingMask;
  body->SetDrag(keptDrag);
  body->SetUseGravity(true);
  // The drop begins before the camera moves back, so the two overlap.
  body->SetVelocity(LandPlatformVelocity);
  {
    // Heads for the rig's own target, asked anew each frame, so the camera is already there when
    // CustomMovement is cleared.
    quor::Routine giveBack = AnimateMainCamera(
        [] {
          MainCamera* rig = GameCamera();
          return rig ? rig->Target() : glm::vec3(0.0f);
        },
        keptRotation, keptFov, GiveBackSeconds);
    co_await std::move(giveBack);
  }
  if (!lander_) co_return;
  // While this holds a value the lander flies with the changed threshold, and DoTutorial knows it
  // has one to put back.
  keptThreshold_ = lander->FallingFastMinThreshold;
  lander->FallingFastMinThreshold = DropFallingFastThreshold;
  if (MainCamera* rig = GameCamera()) rig->CustomMovement = false;

  while (IsPlaying()) co_await quor::NextFrame();
  // Looked up again, since the pointer taken at the start is old after so many waits.
  if (Gui* root = Gui::Instance()) {
    root->SetOnlyTouchView(nullptr);
    root->SetOnlyVisibleView(nullptr);
  }
  Hide();

  while (SaveGame::Instance().LanderPlatform() <= 1) co_await quor::NextFrame();
  // Reached once the save counts platform 2 or higher. Until then running_ stays set, so a new
  // DoTutorial ends this wait first.
  if (Lander* l = lander_.Get()) l->FallingFastMinThreshold = *keptThreshold_;
  keptThreshold_.reset();
  running_ = false;
}
