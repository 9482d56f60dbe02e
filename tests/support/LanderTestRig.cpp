/*
 * Builds the flight scene that lander tests run in. SetUp overlays a table of platform positions,
 * puts the scene together as JSON text from small helpers, loads it, and then looks up the
 * components that tests read and drive. The scene text names the component types registered here,
 * so loading it relies on those registrations. Fly and Press act on the loaded scene through the
 * pointers that SetUp has filled, so neither may be called before it.
 */
#include "support/LanderTestRig.h"

#include "platform/physics/Physics.h"

#include "platform/scene/ComponentRegistry.h"

namespace quor::testing::lander {

QUOR_COMPONENT(RecordingGame);
QUOR_COMPONENT(FakeExploder);
QUOR_COMPONENT(ProbeLander);

namespace {

// The arguments go into the JSON unescaped, so position must already be an array in text, such as
// "[10, 2, 0]". The collider is 1 high and centred at -0.5, which puts its top exactly at the
// object's position.
std::string PlatformEntry(const char* name, int index, const char* position) {
  return std::string(R"({"name": ")") + name + R"(", "position": )" + position +
                  R"(, "layer": "Platform", "components": [
      {"type": "quor.BoxCollider", "Center": [0, -0.5, 0], "Size": [4, 1, 4]},
      {"type": "Platform", "Index": )" + std::to_string(index) + R"(, "SupplyBox": ")" + name + R"(/Box"}],
    "children": [{"name": "Box", "active": false}]})";
}

std::string Plume(const char* name, bool playOnAwake) {
  return std::string(R"({"name": ")") + name + R"(", "components": [{"type": "quor.ParticleSystem", "PlayOnAwake": )" +
         (playOnAwake ? "true" : "false") + "}]}";
}

std::string Source(const char* name) {
  return std::string(R"({"name": ")") + name + R"json(", "components": [{"type": "quor.AudioSource"}]})json";
}

}  // namespace

void LanderTest::SetUp() {
  EngineTest::SetUp();
  Time::SetFixedDeltaTime(0.02f);
  // Fresh() runs SetUp again on the same fixture object, so entries of the previous case would
  // otherwise remain.
  calls.clear();

  // The same positions as P1, P2 and P3 have in the scene text below.
  Overlay("resources/FlightPlatforms.json",
          R"({"Values": [{"Position": [0, 0, 0]}, {"Position": [10, 2, 0]}, {"Position": [20, 1, 0]}]})");
  Template("DefaultPlatform", R"({"name": "DefaultPlatform", "position": [50, 50, 0], "components": [
      {"type": "quor.BoxCollider", "Center": [0, -0.5, 0], "Size": [4, 1, 4]}]})");
  // LanderType() is spliced in as the type of Max's last component, so a derived fixture can fly
  // another lander in an otherwise equal scene.
  std::string scene = R"({"objects": [
    {"name": "Game", "components": [{"type": "quor.testing.lander.RecordingGame"}, {"type": "GameInput"}]},
    {"name": "World", "components": [{"type": "WorldGenerator", "PlatformGenerator": "World/Platforms"}],
     "children": [{"name": "Platforms", "components": [{"type": "PlatformGenerator", "PrePosition": "FlightPlatforms"}]}]},
    )";
  scene += PlatformEntry("P1", 1, "[0, 0, 0]");
  scene += ",";
  scene += PlatformEntry("P2", 2, "[10, 2, 0]");
  scene += ",";
  scene += PlatformEntry("P3", 3, "[20, 1, 0]");
  scene += R"(,
    {"name": "Ground", "position": [0, -20, 0], "components": [
      {"type": "quor.BoxCollider", "Size": [400, 2, 10]}, {"type": "Floor", "SFX": "Ground"}, {"type": "quor.AudioSource"}]},
    {"name": "Max", "layer": "Lander", "components": [
      {"type": "quor.RigidBody", "Constraints": 120},
      {"type": "quor.CapsuleCollider", "Center": [0, 1, 0], "Radius": 0.5, "Height": 2},
      {"type": "quor.testing.lander.FakeExploder"},
      {"type": ")" + LanderType() + R"(", "MeshObject": "Max/Model", "LeftParticles": "Max/Left",
       "RightParticles": "Max/Right", "Explosion": "Max/Explosion", "LaunchExplosion": "Max/Burst",
       "LaunchSound": "Max/LaunchSound", "ExplosionSound": "Max/ExplosionSound", "LandSound": "Max/LandSound",
       "TapSound": "Max/TapSound"}],
     "children": [{"name": "Model", "children": [{"name": "Mesh"}]}, )" + Plume("Left", true) + "," +
           Plume("Right", true) + "," + Plume("Explosion", false) + "," + Plume("Burst", false) + ",";
  // The closing brackets end, in order, Max's children, Max, the object list and the scene.
  scene += Source("LaunchSound") + "," + Source("ExplosionSound") + "," + Source("LandSound") + "," +
           Source("TapSound") + "]}]}";
  Scene("Flight", scene);
  engine().Scenes().LoadNow("Flight");
  // The tables were worked out under Earth's gravity, not the game's.
  Physics::SetGravity({0.0f, -9.81f, 0.0f});

  game = Object::FindFirst<RecordingGame>();
  input = Object::FindFirst<GameInput>();
  current = Object::FindFirst<Lander>();
  lander = dynamic_cast<ProbeLander*>(current);
  body = current->Rigidbody.Get();
  exploder = current->GetComponent<FakeExploder>();
  // Every sound has a clip of a second, so that a play shows.
  for (auto* source : Object::FindAll<AudioSource>()) {
    source->Clip = std::make_shared<AudioClip>("beep", 1, 8000, std::vector<int16_t>(8000));
  }
  SaveGame::Instance().SetLanderPlatform(1);
  game->CurrentLander = current;
  // A rig that never wakes: it only takes the shakes.
  Object* rig = Object::Create("Rig");
  // Made inactive before the component is added, so that adding it does not wake it.
  rig->SetActive(false);
  auto* shakes = rig->AddComponent<ShakeRecorder>();
  // Borrowed from the fixture. ShakeRecorder uses the pointer unchecked, so it is set before the
  // game gets the camera.
  shakes->calls = &calls;
  game->MainCamera = shakes;
  game->Ready = true;
  game->OnPlatform = true;
  Frames(1);
}

void LanderTest::TearDown() { EngineTest::TearDown(); }

// Starts flight without a launch: OnLaunch is not called here, so the launch count stays as it
// was.
void LanderTest::Fly(const glm::vec3& position, const glm::vec3& velocity) {
  game->OnPlatform = false;
  current->GetTransform().SetPosition(position);
  body->SetVelocity(velocity);
}

// Sets both sides at once: Press(true, false) also lets go of the right one.
void LanderTest::Press(bool left, bool right) {
  input->Left = left;
  input->Right = right;
}

}  // namespace quor::testing::lander
