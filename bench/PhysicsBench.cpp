#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "platform/app/Log.h"
#include "platform/app/Time.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Object.h"

namespace {

// A strip of terrain 100 by 10 units in 4000 triangles, dimpled like an egg crate: a hollow
// every 10 units along it and every 10/3 across, centred at x = 5, 15 ... 95 and z = 0, +-10/3.
std::shared_ptr<quor::Mesh> Terrain() {
  auto mesh = std::make_shared<quor::Mesh>();
  constexpr int columns = 100, rows = 20;
  constexpr float tau = 6.2831853f;
  for (int z = 0; z <= rows; ++z) {
    for (int x = 0; x <= columns; ++x) {
      const float px = static_cast<float>(x), pz = z * 0.5f - 5.0f;
      mesh->Vertices.push_back({px, -std::cos(tau * (px - 5.0f) / 10.0f) - 0.5f * std::cos(tau * pz * 0.3f), pz});
    }
  }
  for (int z = 0; z < rows; ++z) {
    for (int x = 0; x < columns; ++x) {
      const uint32_t a = z * (columns + 1) + x, b = a + 1, c = a + columns + 1, d = c + 1;
      mesh->Indices.insert(mesh->Indices.end(), {a, c, b, b, c, d});
    }
  }
  mesh->MarkChanged();
  return mesh;
}

// The world of a flight: a kinematic terrain chunk, 30 loose bodies resting on it, and the
// lander's capsule in the air.
struct FlightWorld {
  std::unique_ptr<quor::Engine> engine;
  std::vector<quor::RigidBody*> bodies;
  quor::RigidBody* lander = nullptr;

  FlightWorld() {
    quor::Log::SetConsoleEnabled(false);
    engine = std::make_unique<quor::Engine>();
    quor::Time::SetFixedDeltaTime(0.02f);
    quor::Object* ground = quor::Object::Create("Chunk");
    ground->SetLayer(quor::Layers::NameToLayer("Terrain"));
    ground->AddComponent<quor::RigidBody>()->SetIsKinematic(true);
    ground->AddComponent<quor::MeshCollider>()->SetMesh(Terrain());
    // One in each hollow, dropped from a little above it.
    for (int i = 0; i < 30; ++i) {
      quor::Object* o = quor::Object::Create("Body");
      o->GetTransform().SetPosition({5.0f + (i % 10) * 10.0f, 2.0f, (i / 10 - 1) * (10.0f / 3.0f)});
      auto* body = o->AddComponent<quor::RigidBody>();
      if (i % 3 == 0) o->AddComponent<quor::SphereCollider>();
      else if (i % 3 == 1) o->AddComponent<quor::BoxCollider>();
      else o->AddComponent<quor::CapsuleCollider>();
      bodies.push_back(body);
    }
    quor::Object* o = quor::Object::Create("Lander");
    o->SetLayer(quor::Layers::NameToLayer("Lander"));
    o->GetTransform().SetPosition({50, 20, 0});
    lander = o->AddComponent<quor::RigidBody>();
    lander->SetConstraints(quor::RigidBodyConstraints::FreezePositionZ | quor::RigidBodyConstraints::FreezeRotation);
    o->AddComponent<quor::CapsuleCollider>();
    // Let the loose bodies come down onto the terrain.
    for (int i = 0; i < 100; ++i) Step();
  }

  // The lander thrusts against gravity, so it stays in the air.
  void Step() {
    lander->AddForce({0, 9.81f, 0}, quor::ForceMode::Acceleration);
    quor::Physics::Get().PhysicsStep(0.02f);
  }

  // Bodies still over the strip, not fallen off it.
  int OnTheMesh() const {
    int on = 0;
    for (auto* body : bodies) {
      const glm::vec3 p = body->GetTransform().Position();
      on += p.x > 0.0f && p.x < 100.0f && std::abs(p.z) < 5.0f && p.y > -3.0f;
    }
    return on;
  }

  int Awake() const {
    int awake = 0;
    for (auto* body : bodies) awake += !body->IsSleeping();
    return awake;
  }
};

// One physics step with every body awake and touching the mesh (the worst case), the lander
// thrusting and held in the air.
void BM_PhysicsStepFlight(benchmark::State& state) {
  FlightWorld world;
  for (auto _ : state) {
    for (auto* body : world.bodies) body->WakeUp();
    world.Step();
  }
  state.counters["on_mesh"] = world.OnTheMesh();
}
BENCHMARK(BM_PhysicsStepFlight);

// The same world once every loose body rests asleep in a hollow: only the lander moves.
void BM_PhysicsStepSettled(benchmark::State& state) {
  FlightWorld world;
  for (int i = 0; i < 3000 && world.Awake() > 0; ++i) world.Step();
  if (world.Awake() > 0) {
    state.SkipWithError("the loose bodies never fell asleep");
    return;
  }
  for (auto _ : state) world.Step();
  state.counters["awake"] = world.Awake();
  state.counters["on_mesh"] = world.OnTheMesh();
}
BENCHMARK(BM_PhysicsStepSettled);

// The autopilot's query along a flight: a lander-sized box overlap at a given height over
// the terrain (0: through the ground and the bodies on it; 8: in the air above them).
void BM_OverlapBox(benchmark::State& state) {
  FlightWorld world;
  quor::Collider* buffer[10];
  const float y = static_cast<float>(state.range(0));
  float x = 0.0f;
  for (auto _ : state) {
    x = x > 90.0f ? 0.0f : x + 0.37f;
    benchmark::DoNotOptimize(quor::Physics::OverlapBox({x, y, 0.0f}, {0.6f, 1.1f, 0.6f}, buffer));
  }
}
BENCHMARK(BM_OverlapBox)->Arg(0)->Arg(8);

}  // namespace
