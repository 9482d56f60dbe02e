/*
 * Flies the player's lander from platform to platform. OnFrame reads the input and sets plumes,
 * thrust and animation; OnPhysicsStep applies that thrust and burns fuel; the contact methods
 * decide between a landing and a crash. Land refuels and slides the lander into place, Launch
 * sends it off again, and Die hides the model and asks the game for a replay, after which Reset
 * restores the flying state. Game's OnPlatform flag, read through Resting, separates standing from
 * flying, and only the game's current lander is simulated.
 */
#include "flight/Lander.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "collection/SelfieArea.h"
#include "core/Arrival.h"
#include "core/Game.h"
#include "core/GameInput.h"
#include "core/SaveGame.h"
#include "core/Tween.h"
#include "core/Util.h"
#include "flight/MainCamera.h"
#include "interface/ArrivalHUDView.h"
#include "interface/ArrivalMessageView.h"
#include "interface/CharacterOffScreenView.h"
#include "interface/ComboCounterView.h"
#include "interface/CreditCounterView.h"
#include "interface/FuelBarView.h"
#include "interface/Gui.h"
#include "interface/GuiViews.h"
#include "interface/MenuPlatform.h"
#include "interface/StartTutorialView.h"
#include "interface/SuppliesArrivalMessageView.h"
#include "interface/TutorialFuelBarView.h"
#include "interface/TutorialLandingView.h"
#include "interface/TutorialTicketView.h"
#include "platform/anim/Animator.h"
#include "platform/app/DateTime.h"
#include "platform/app/Log.h"
#include "platform/app/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Object.h"
#include "world/Floor.h"
#include "world/Platform.h"
#include "world/ReoffsetObject.h"
#include "world/WorldGenerator.h"

QUOR_COMPONENT(Lander);

namespace {

// The views of the registry that may stay up when the lander takes off.
using LaunchViewList = std::array<const GuiView*, 20>;
// A view that is not loaded gives a null entry, which does no harm because CanLaunch skips null
// views before it searches the list.
LaunchViewList LaunchViewsOf(const GuiViews& v) {
  return {v.FuelBar.Get(),         v.SelfieArea.Get(),           v.CreditCounter.Get(),
          v.ComboCounter.Get(),    v.MenuPlatform.Get(),         v.TutorialFuelBar.Get(),
          v.TutorialLanding.Get(), v.ArrivalMessage.Get(),       v.StartTutorial.Get(),
          v.StartTutorialAppleTV.Get(), v.StartTutorialAndroidTV.Get(), v.SuppliesArrivalMessage.Get(),
          v.ArrivalHUD.Get(),      v.TutorialTicket.Get(),       v.TutorialTicketAppleTV.Get(),
          v.ArriveHurryMessage.Get(), v.AchievementMessage.Get(), v.Intro.Get(),
          v.CharacterOffScreen.Get(), v.TryCharacterBanner.Get()};
}

constexpr float SlideSeconds = 0.5f;
constexpr float ReplayWait = 0.66f;

// The input of this frame; without a GameInput nothing is pressed.
struct InputState {
  bool left = false, right = false, launch = false;
  // Full pressure by default; a pressure scales the thrust of its side.
  float leftPressure = 1.0f, rightPressure = 1.0f;
};

InputState ReadInput() {
  if (!GameInput::HasInstance()) return {};
  const GameInput& in = GameInput::Instance();
  return {in.Left, in.Right, in.Launch, in.LeftPressure, in.RightPressure};
}

// Seven significant digits at most, without trailing zeros: 12.5 prints as "12.5". The longest
// result fits the buffer easily.
std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", value);
  return text;
}

std::string Now() { return quor::DateTime::Now().ToInvariantString(); }

// What has to be added to a scene position to get its absolute x, which shifts of the origin leave
// alone: with an offset of 100, scene x 5 is absolute x 105.
glm::vec3 OffsetX() {
  return glm::vec3(Game::HasInstance() ? static_cast<float>(Game::Instance().Offset) : 0.0f, 0.0f, 0.0f);
}

// The game's camera rig, which shakes at a death; none without a game or a rig.
MainCamera* GameRig() { return Game::HasInstance() ? Game::Instance().MainCamera.Get() : nullptr; }

}  // namespace

void Lander::Fields(quor::FieldVisitor& f) {
  BaseComponent::Fields(f);
  f("LeftThruster", LeftThruster);
  f("RightThruster", RightThruster);
  f("Factor", Factor);
  f("LaunchForce", LaunchForce);
  f("MaxFuel", MaxFuel);
  f("FuelPerFrame", FuelPerFrame);
  f("FallingFastMinThreshold", FallingFastMinThreshold);
  f("FallingFastMaxThreshold", FallingFastMaxThreshold);
  f("MeshObject", MeshObject);
  f("Animator", Animator);
  f("BounceCount", BounceCount);
  f("MaxBounces", MaxBounces);
  f("SelfieOffset", SelfieOffset);
  f("InfiniteFuel", InfiniteFuel);
  f("DebugLog", DebugLog);
  f("LeftParticles", LeftParticles);
  f("RightParticles", RightParticles);
  f("DownParticles", DownParticles);
  f("Explosion", Explosion);
  f("LaunchExplosion", LaunchExplosion);
  f("LaunchSound", LaunchSound);
  f("ExplosionSound", ExplosionSound);
  f("LandSound", LandSound);
  f("TapSound", TapSound);
  f("FallingFastTimeThreshold", FallingFastTimeThreshold);
  f("Rigidbody", Rigidbody);
  f("CustomMovement", CustomMovement);
  f("OnSelfieMoment", OnSelfieMoment);
  f("Invincible", Invincible);
}

void Lander::PlaySound(const quor::Ref<quor::AudioSource>& sound) {
  if (sound) sound->Play();
}

// Without a world generator or a base terrain no point counts as below.
bool Lander::BelowTerrain(const glm::vec3& p) {
  if (!WorldGenerator::HasInstance() || !WorldGenerator::Instance().BaseTerrain) return false;
  return p.y < WorldGenerator::Instance().BaseTerrain->HeightAt(p.x);
}

Lander::Controls Lander::ReadControls() {
  const InputState in = ReadInput();
  return {in.left, in.right, in.launch};
}

// Leaves the body to physics only for the current lander without custom movement. The result says
// whether this is the current lander, so it stays true under custom movement and OnFrame carries
// on.
bool Lander::SwitchKinematic() {
  if (!Rigidbody) return false;
  const bool current = IsCurrentLander();
  Rigidbody->SetIsKinematic(!current || CustomMovement);
  return current;
}

// A press is new when the button was up in the last frame, so this has to run before OnFrame
// stores the buttons for the next one.
void Lander::PlayTapSounds(const Controls& controls) {
  if (Resting()) return;
  if (controls.left && !previousLeft_) PlaySound(TapSound);
  if (controls.right && !previousRight_) PlaySound(TapSound);
}

// The Animator field refers to the object that holds the animator, not to the component itself.
quor::Animator* Lander::ModelAnimator() const {
  quor::Object* holder = Animator.Get();
  return holder ? holder->GetComponent<quor::Animator>() : nullptr;
}

void Lander::SetAnimatorBool(const char* key, bool value) {
  if (quor::Animator* animator = ModelAnimator()) animator->SetBool(key, value);
}

bool Lander::IsCurrentLander() const {
  if (!Game::HasInstance()) return false;
  const Game& game = Game::Instance();
  return game.Ready && game.CurrentLander.Get() == this;
}

bool Lander::Resting() { return Game::HasInstance() && Game::Instance().OnPlatform; }

bool Lander::LeftThrusterOn() const { return !IsDead && !Resting() && Fuel > 0.0f && ReadInput().left; }
bool Lander::RightThrusterOn() const { return !IsDead && !Resting() && Fuel > 0.0f && ReadInput().right; }

// Seconds of burn left at full pressure: 50 fuel at 0.5 per step lasts 100 steps, 2 seconds with a
// step of 0.02. The fixed answer of 10 avoids dividing by a zero burn rate.
float Lander::ThrusterTimeLeft() const {
  if (FuelPerFrame == 0.0f) return 10.0f;
  return Fuel * quor::Time::FixedDeltaTime() / FuelPerFrame;
}

float Lander::CalculateDeltaV() const { return MaxFuel / FuelPerFrame / 60.0f * glm::length(LeftThruster * Factor); }

// The acceleration at full pressure, gravity included and drag left out; a trajectory prediction
// has to take drag separately.
glm::vec3 Lander::Acceleration(bool left, bool right) const {
  glm::vec3 a = quor::Physics::Gravity();
  if (left) a += LeftThruster * Factor;
  if (right) a += RightThruster * Factor;
  return a;
}

// ---- Wake and start ----------------------------------------------------------------------------

void Lander::OnWake() {
  quor::Object& self = GetObject();
  if (!Rigidbody) Rigidbody = GetComponent<quor::RigidBody>();
  if (!Rigidbody) quor::Log::Error("Character " + self.Name() + "doesn't have a Rigidbody");
  if (!Animator) {
    if (auto* animator = self.GetComponentInChildren<quor::Animator>(true)) {
      // Root motion would let the animation move the object, against the body that flies it.
      animator->ApplyRootMotion = false;
      Animator = &animator->GetObject();
    }
  }
  // Added only when the object has no such component yet.
  if (!GetComponent<ReoffsetObject>()) self.AddComponent<ReoffsetObjectWithoutStart>();
  BoneExploder = GetComponent<CrashEffect>();
  if (MeshObject) Util::ChangeLayer(MeshObject->GetTransform(), quor::Layers::NameToLayer("Lander"));
  // Missing parts are reported but do not stop the lander, since their users test for null.
  // DownParticles is not listed because OnFrame works with or without it.
  const std::pair<const char*, bool> required[] = {
      {"LeftParticles", bool(LeftParticles)},   {"RightParticles", bool(RightParticles)},
      {"Explosion", bool(Explosion)},           {"LaunchExplosion", bool(LaunchExplosion)},
      {"LaunchSound", bool(LaunchSound)},       {"ExplosionSound", bool(ExplosionSound)},
      {"MeshObject", bool(MeshObject)},
  };
  for (const auto& [name, present] : required) {
    if (!present) quor::Log::Error("Lander " + self.Name() + " has no " + name);
  }
}

void Lander::OnBegin() {
  SetEmissionEnabled(LeftParticles, false);
  SetEmissionEnabled(RightParticles, false);
  SetEmissionEnabled(DownParticles, false);
  Fuel = MaxFuel;
}

// ---- Per frame ----------------------------------------------------------------------------------

void Lander::OnFrame() {
  // Without a body the lander cannot fly; its wake has said so.
  if (!SwitchKinematic()) return;

  UpdateFallingFast();
  // Catches a lander that has dropped below height 0 without touching a floor. It counts as a
  // plain explosion, and with IsDead set the rest of this frame gives no thrust.
  if (!IsDead && GetTransform().Position().y < 0.0f) Die(glm::vec3(0.0f), nullptr);

  // Plumes and thrust start from nothing each frame, so a released button, an empty tank or a
  // death needs no code of its own to stop them.
  SetEmissionEnabled(LeftParticles, false);
  SetEmissionEnabled(RightParticles, false);
  SetEmissionEnabled(DownParticles, false);
  thrusterForce_ = glm::vec3(0.0f);

  const InputState input = ReadInput();
  const bool resting = Resting();
  if (!IsDead && Fuel > 0.0f) {
    if (!resting) {
      // With a down plume, pressing both buttons shows that one plume in place of the two side
      // plumes; without it both side plumes burn.
      if (DownParticles) {
        SetEmissionEnabled(LeftParticles, input.left && !input.right);
        SetEmissionEnabled(RightParticles, input.right && !input.left);
        SetEmissionEnabled(DownParticles, input.left && input.right);
      } else {
        SetEmissionEnabled(LeftParticles, input.left);
        SetEmissionEnabled(RightParticles, input.right);
      }
      if (input.left) thrusterForce_ += LeftThruster * Factor * input.leftPressure;
      if (input.right) thrusterForce_ += RightThruster * Factor * input.rightPressure;
    } else if (input.launch) {
      // resting was read before this, so the frame of the launch adds no thrust of its own.
      Launch();
    }
  }

  // Every new press in flight taps, with or without fuel, dead or alive.
  PlayTapSounds({input.left, input.right, input.launch});
  // Comes after the plumes are set, because the animator's thruster flags are read from them.
  UpdateAnimator();
  previousLeft_ = input.left;
  previousRight_ = input.right;
}

// Uses two thresholds so that the flag does not flicker around one speed. With 8 and 10, a fall
// counts as fast above 10, stays so at 9 and ends at 8. Rising, resting or being dead ends it at
// once.
void Lander::UpdateFallingFast() {
  lastRigidbodyVelocity_ = Rigidbody->Velocity();
  const glm::vec3 v = lastRigidbodyVelocity_;
  if (IsDead || Resting() || v.y >= 0.0f) {
    FallingFast = false;
    return;
  }
  const float speed = glm::length(v);
  if (!FallingFast && speed > FallingFastMaxThreshold) {
    FallingFast = true;
    // Taken from the physics clock, the same one OnContactBegin compares it with.
    FallingFastTime = static_cast<float>(quor::Time::FixedElapsed());
  } else if (FallingFast && speed <= FallingFastMinThreshold) {
    FallingFast = false;
  }
}

void Lander::UpdateAnimator() {
  quor::Animator* animator = ModelAnimator();
  if (!animator || !animator->Woken()) return;
  if (GameInput::HasInstance()) {
    animator->SetBool("button_left", GameInput::Instance().Left);
    animator->SetBool("button_right", GameInput::Instance().Right);
  }
  animator->SetBool("falling_fast", FallingFast);
  // Maps sideways speed to 0..1 with 0.5 for none: -5 and below give 0, 2 gives 0.7, 5 and above
  // give 1.
  if (Rigidbody) animator->SetFloat("direction", std::clamp(Rigidbody->Velocity().x / 10.0f + 0.5f, 0.0f, 1.0f));
  // The down plume stands for both thrusters, so it sets both flags.
  animator->SetBool("thruster_left", IsEmitting(LeftParticles) || IsEmitting(DownParticles));
  animator->SetBool("thruster_right", IsEmitting(RightParticles) || IsEmitting(DownParticles));
}

// ---- Per physics step ----------------------------------------------------------------------------

void Lander::OnPhysicsStep() {
  if (!Rigidbody || !IsCurrentLander()) return;
  CorrectPosition();
  // The force was worked out in OnFrame; when several physics steps fall within one frame they all
  // apply the same one.
  Rigidbody->AddForce(thrusterForce_, quor::ForceMode::Acceleration);
  if (thrusterForce_ != glm::vec3(0.0f) && !InfiniteFuel) {
    const InputState input = ReadInput();
    // The larger of the two pressures sets the cost, so burning both thrusters does not double it.
    // The tank stops at 0.
    Fuel = std::max(0.0f, Fuel - FuelPerFrame * std::max(input.leftPressure, input.rightPressure));
  }
}

// Holds the lander at or below MaxY, except during a selfie moment; x and z are kept.
void Lander::CorrectPosition() {
  if (OnSelfieMoment) return;
  const glm::vec3 p = Rigidbody->Position();
  if (p.y > MaxY) Rigidbody->MovePosition({p.x, MaxY, p.z});
}

// ---- Contacts ------------------------------------------------------------------------------------

void Lander::OnContactBegin(const quor::Contact& contact) {
  if (!Rigidbody || IsDead || !IsCurrentLander()) return;
  quor::Object* other = contact.OtherObject();
  if (!other) return;
  // Floors are looked at before platforms, and touching one kills at any speed unless the lander
  // is invincible.
  if (Floor* floor = other->GetComponent<Floor>(); floor && !Invincible) {
    Die(contact.RelativeVelocity, floor);
    return;
  }
  Platform* platform = other->GetComponent<Platform>();
  // A contact that flickers while the lander rests on its platform is no new landing.
  if (!platform || Resting()) return;
  // Speed alone does not kill; the fast fall must also have lasted. With a threshold of 0.3, a
  // fall that became fast at 12.0 is survived at 12.2 and fatal at 12.4.
  if (FallingFast && quor::Time::FixedElapsed() - FallingFastTime > FallingFastTimeThreshold) {
    if (DebugLog) {
      quor::Log::Info(Now() + " Explode on platform " + std::to_string(platform->Index) + " collision.velocity=" +
                      Number(glm::length(contact.RelativeVelocity)) + " rb.velocity=" +
                      Number(glm::length(lastRigidbodyVelocity_)));
    }
    Die(contact.RelativeVelocity, nullptr);
    SaveGame& save = SaveGame::Instance();
    // The landing tutorial is shown after a crash on platform 3 on the way from platform 2, in the
    // first loop only.
    if (platform->Index == 3 && save.LanderPlatform() == 2 && save.Loop() == 0) {
      if (GuiViews* views = Gui::Views(); views && views->TutorialLanding) views->TutorialLanding->DoTutorial();
    }
    return;
  }
  // A normal that does not point up means the side or underside was touched. The landing is put
  // off until OnContactStay sees the lander on top.
  if (contact.PointCount() == 0 || contact.Points()[0].Normal.y <= 0.0f) {
    waitForLanding_ = true;
    return;
  }
  Land(platform);
}

void Lander::OnContactStay(const quor::Contact& contact) {
  if (!Rigidbody || IsDead || Resting() || !IsCurrentLander() || !waitForLanding_) return;
  quor::Object* other = contact.OtherObject();
  Platform* platform = other ? other->GetComponent<Platform>() : nullptr;
  if (platform && contact.PointCount() > 0 && contact.Points()[0].Normal.y > 0.0f) Land(platform);
}

void Lander::OnContactEnd(const quor::Contact& contact) {
  if (!IsCurrentLander() || !waitForLanding_ || !contact.OtherCollider) return;
  // Leaving the platform cancels the wait, so the next touch is judged afresh by OnContactBegin.
  if (contact.OtherCollider->GetObject().GetComponent<Platform>()) waitForLanding_ = false;
}

// ---- Landing, launch, death and reset --------------------------------------------------------------

void Lander::Land(Platform* platform) {
  // Needs a Game; the contact methods have made sure of one through IsCurrentLander.
  waitForLanding_ = false;
  Fuel = MaxFuel;
  // Silent when the lander comes down on the platform it is already saved at. The number is
  // compared as it stands before the game hears of the landing.
  if (LandSound && (!platform || platform->Index != SaveGame::Instance().LanderPlatform())) LandSound->Play();
  Game::Instance().OnLand(platform);
  SetAnimatorBool("flying", false);
  BounceCount = 0;
  // Without a platform the lander is still refuelled and the game told, but there is nowhere to
  // slide to.
  if (!platform) return;
  StartRoutine(MoveToPosition(GetPositionInPlatform(platform->Index)));
  if (DebugLog) quor::Log::Info(Now() + " land on platform " + std::to_string(platform->Index));
}

// end is taken by value because the routine goes on after the caller has returned, when a
// reference could be dangling.
quor::Routine Lander::MoveToPosition(glm::vec3 end) {
  // Held in absolute x, so that a shift of the origin during the slide does not disturb it.
  const double startTime = quor::Time::Elapsed();
  const glm::vec3 start = GetTransform().Position() + OffsetX();
  end += OffsetX();
  for (;;) {
    const float elapsed = static_cast<float>(quor::Time::Elapsed() - startTime);
    // A launch ends the slide early; otherwise the routine would pull the lander back to the
    // platform.
    if (elapsed >= SlideSeconds || !Resting()) break;
    const float k = Tween::CubicEaseOut(elapsed / SlideSeconds, 0.0f, 1.0f, 1.0f);
    GetTransform().SetPosition(start + (end - start) * k - OffsetX());
    co_await quor::NextFrame();
  }
}

// Refuses while a visible view outside the allowed list is up, an arrival waits for a tap, the
// platform menu has a column open, or a view that takes all touches is active. Without a view
// registry the view and menu checks are skipped.
bool Lander::CanLaunch() const {
  const GuiViews* views = Gui::Views();
  if (views) {
    // Read from the registry at each try: the interface may be loaded after this lander began,
    // or loaded again.
    const LaunchViewList allowed = LaunchViewsOf(*views);
    for (const auto& view : views->All) {
      if (!view || !view->Visible) continue;
      if (std::find(allowed.begin(), allowed.end(), view.Get()) == allowed.end()) return false;
    }
  }
  if (Arrival::HasInstance() && Arrival::Instance().WaitingForTap()) return false;
  // The menu itself is on the allowed list, so its open column needs a check of its own.
  if (const auto* menu = views ? dynamic_cast<const MenuPlatform*>(views->MenuPlatform.Get()) : nullptr) {
    if (menu->ColumnOpen()) return false;
  }
  if (const Gui* gui = Gui::Instance()) {
    if (const GuiView* only = gui->OnlyTouchView(); only && only->GetObject().ActiveInHierarchy()) return false;
  }
  return true;
}

void Lander::Launch() {
  if (!CanLaunch()) return;
  // Despite its name, LaunchForce is set as the velocity, so the take-off does not depend on mass
  // or on earlier motion.
  if (Rigidbody) Rigidbody->SetVelocity(LaunchForce);
  if (Game::HasInstance()) Game::Instance().OnLaunch();
  Play(LaunchExplosion);
  PlaySound(LaunchSound);
  SetAnimatorBool("flying", true);
}

// Callers check IsDead first; a second call would play the effects and ask for a replay again. A
// null floor means a crash without a floor and takes the explosion branch.
void Lander::Die(const glm::vec3& collisionVelocity, Floor* floor) {
  if (floor && floor->SFX) floor->SFX->Play();
  if (floor && floor->DeathMode == FloorDeathMode::Absorb) {
    if (BoneExploder) BoneExploder->ExplodeAndAbsorb(collisionVelocity, floor->GetTransform());
    if (::MainCamera* rig = GameRig()) rig->ShakeAbsorb();
  } else {
    if (BoneExploder) BoneExploder->Explode(collisionVelocity);
    Play(Explosion);
    PlaySound(ExplosionSound);
    // An explosion shakes the camera only from saved platform 3 on, while an absorbing floor
    // shakes it on any platform.
    if (::MainCamera* rig = GameRig(); rig && SaveGame::Instance().LanderPlatform() > 2) rig->Shake();
  }
  ShowModel(false);
  IsDead = true;
  if (Game::HasInstance()) Game::Instance().Replay(ReplayWait);
}

// Restores what flight and death changed and stands the lander on the saved platform. The game is
// told last, once everything is in place, and only by its current lander.
void Lander::Reset() {
  ShowModel(true);
  BounceCount = 0;
  IsDead = false;
  FallingFast = false;
  if (Rigidbody) {
    Rigidbody->SetVelocity(glm::vec3(0.0f));
    Rigidbody->SetAngularVelocity(glm::vec3(0.0f));
  }
  if (Game::HasInstance()) Game::Instance().OnPlatform = true;
  // Straightened before it is placed, because GetPositionInPlatform measures from the collider's
  // lowest point, which a tilt would move.
  GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  GetTransform().SetPosition(GetPositionInPlatform(SaveGame::Instance().LanderPlatform()));
  Fuel = MaxFuel;
  if (Game::HasInstance() && Game::Instance().CurrentLander.Get() == this) Game::Instance().LanderPutBack();
}

// Moves against the shift: when the origin goes 100 forward, the lander's scene x drops by 100 and
// its absolute place stays the same.
void Lander::Reoffset(int amount) { GetTransform().Translate({-static_cast<float>(amount), 0.0f, 0.0f}); }

// Finds where the lander's origin must be for its collider to rest on platform n. Platforms count
// from 1, so platform 3 is Values[2]. A number out of range is logged and answered with the
// present position, which leaves the lander where it is.
glm::vec3 Lander::GetPositionInPlatform(int n) const {
  const glm::vec3 here = GetTransform().Position();
  const PrePositionsGenerator* generator =
      WorldGenerator::HasInstance() ? WorldGenerator::Instance().PlatformGenerator.Get() : nullptr;
  const int i = n - 1;
  if (!generator || !generator->PrePosition || i < 0 || i >= generator->Count()) {
    quor::Log::Error("GetPositionInPlatform can't find platform " + std::to_string(n));
    return here;
  }
  // The stored positions are absolute, so the offset is taken off to get scene coordinates.
  const glm::vec3 p = generator->PrePosition->Values[i].Position - OffsetX();
  const quor::Collider* own = GetComponent<quor::Collider>();
  const float bottom = own ? own->GetBounds().Min().y : here.y;
  float top = p.y;
  if (const quor::Object* prefab = generator->Prefab()) {
    if (const auto* deck = prefab->GetComponentInChildren<quor::Collider>(true)) {
      // As if the template stood at p.
      top = deck->GetBounds().Max().y + (p - prefab->GetTransform().Position()).y;
    }
  }
  // Moves the origin by the gap between deck and collider bottom: with the origin at 10, the
  // bottom at 9 and the deck at 4, y becomes 5 and the bottom lands on 4.
  return {p.x, here.y + (top - bottom), here.z};
}

// ---- Plumes and model ------------------------------------------------------------------------------

void Lander::ClearParticles() {
  for (const auto* plume : {&LeftParticles, &RightParticles, &DownParticles}) {
    if (*plume) (*plume)->Clear();
  }
}

void Lander::SetEmissionEnabled(const quor::Ref<quor::ParticleSystem>& plume, bool enabled) {
  if (plume) plume->SetEmissionEnabled(enabled);
}

bool Lander::IsEmitting(const quor::Ref<quor::ParticleSystem>& plume) { return plume && plume->IsEmitting(); }

void Lander::Play(const quor::Ref<quor::ParticleSystem>& particles) {
  if (particles) particles->Play();
}

// Switches renderers instead of the whole object, so what else hangs on the model stays active.
void Lander::ShowModel(bool shown) {
  if (!MeshObject) return;
  // The model's meshes; its effects are particle systems, which keep drawing.
  for (quor::Renderer* r : MeshObject->GetComponentsInChildren<quor::Renderer>(true)) {
    if (!dynamic_cast<quor::ParticleSystem*>(r)) r->SetEnabled(shown);
  }
}
