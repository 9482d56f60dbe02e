#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Game.h"
#include "core/GameInput.h"
#include "core/SaveGame.h"
#include "flight/CrashEffect.h"
#include "flight/Lander.h"
#include "flight/MainCamera.h"
#include "platform/audio/AudioClip.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "support/EngineTest.h"
#include "support/GameWithoutStartUp.h"
#include "world/Platform.h"

namespace quor::testing::lander {

// Stands in for the game: records the three calls the lander makes, and rests or flies as
// the real handlers do, without the rest of the game.
class RecordingGame : public GameWithoutStartUp {
 public:
  int launches = 0;
  std::vector<int> landings;  // platform numbers, 0 for none
  std::vector<float> replays;
  // Only the resting state of the real handlers: no rewards, saves or origin shifts.
  void OnLaunch() override {
    ++launches;
    OnPlatform = false;
  }
  void OnLand(Platform* platform) override {
    landings.push_back(platform ? platform->Index : 0);
    OnPlatform = true;
  }
  void Replay(float wait) override { replays.push_back(wait); }
};

class FakeExploder : public CrashEffect {
 public:
  int explodes = 0, absorbs = 0;
  glm::vec3 velocity{0.0f};
  void Explode(const glm::vec3& v) override {
    ++explodes;
    velocity = v;
  }
  void ExplodeAndAbsorb(const glm::vec3& v, Transform&) override {
    ++absorbs;
    velocity = v;
  }
};

// Stands in for the game's camera rig: notes each shake in `calls`.
class ShakeRecorder : public MainCamera {
 public:
  std::vector<std::string>* calls = nullptr;
  void Shake() override { calls->push_back("shake"); }
  void ShakeAbsorb() override { calls->push_back("shake absorb"); }
};

// A lander that shows its thrust and its wait.
class ProbeLander : public Lander {
 public:
  glm::vec3 Thrust() const { return thrusterForce_; }
  bool Waiting() const { return waitForLanding_; }
};

// A flight scene: the recording game and the input; the world driver with three platforms
// (1 at x 0, 2 at x 10 and 2 higher, 3 at x 20 and 1 higher), each 4 wide with its top at its position;
// a deadly ground far below; and the lander "Max", a capsule 2 high with its pivot at its
// bottom, resting on platform 1. The step is 0.02 s; gravity is the project's.
class LanderTest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The lander component of the scene (a control style, or the probe).
  virtual std::string LanderType() const { return "quor.testing.lander.ProbeLander"; }

  // Starts again with a fresh engine and scene (one case of a table).
  void Fresh() {
    TearDown();
    SetUp();
  }
  // The lander in flight at `position` with `velocity`.
  void Fly(const glm::vec3& position, const glm::vec3& velocity);
  void Press(bool left, bool right);
  // Runs frames for `seconds` of game time.
  void Run(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
  AudioSource& Sound(const char* name) { return *Object::FindByName(name)->GetComponent<AudioSource>(); }
  Object& Named(const char* name) { return *Object::FindByName(name); }
  ParticleSystem& Particles(const char* name) { return *Named(name).GetComponent<ParticleSystem>(); }
  Collider& ColliderOf(const char* name) { return *Named(name).GetComponent<Collider>(); }
  Platform& PlatformOf(const char* name) { return *Named(name).GetComponent<Platform>(); }

  RecordingGame* game = nullptr;
  GameInput* input = nullptr;
  ProbeLander* lander = nullptr;  // none when the scene flies another type
  Lander* current = nullptr;
  RigidBody* body = nullptr;
  FakeExploder* exploder = nullptr;
  // Whether the plume of that name emits.
  struct Emitting {
    bool operator[](const char* name) const { return Object::FindByName(name)->GetComponent<ParticleSystem>()->IsEmitting(); }
  } emitting;
  // What the links were asked, by name.
  std::vector<std::string> calls;
};

}  // namespace quor::testing::lander
