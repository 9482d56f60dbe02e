/*
 * Drives particle systems through emission, ageing, motion, drawing and copying particles in and
 * out. The fixture turns off the system's own emission and its random ranges, and each case
 * switches on just what it measures. Time passes in two ways: Frames runs the engine, which suits
 * emission over a cycle, while Simulate moves one system by an exact step, so that results can be
 * worked out by hand.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/physics/Physics.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Object.h"
#include "support/EngineTest.h"

namespace quor::testing::particles {

class ParticleSystemTest : public EngineTest {
 protected:
  // A quiet system: nothing emitted until the case asks, long lives, one direction.
  ParticleSystem* Make(const char* name = "Sparks") {
    auto* p = Object::Create(name)->AddComponent<ParticleSystem>();
    p->Stop(true);
    p->EmissionRate = 0;
    // The two values are the ends of a range, and equal ends leave nothing to chance. Ten seconds
    // outlasts the longest emission case, which runs for two, so no particle dies while being
    // counted.
    p->StartLifetime = {10, 10};
    p->StartSpeed = {0, 0};
    p->Seed = 7;
    return p;
  }
};

TEST_F(ParticleSystemTest, RatesAndBurstsEmitOnTheirCycle) {
  struct Case {
    const char* name;
    float rate;
    std::vector<ParticleBurst> bursts;
    bool looping;
    float seconds;
    int expected;
  };
  // With a duration of one second, a burst at 0.5 in a looping system comes out at 0.5 and again
  // at 1.5. By 1.55 seconds that makes 2 x 7 = 14, and a single cycle stays at 7.
  const Case cases[] = {
      {"rate over one second", 30, {}, true, 1.0f, 30},
      {"a burst at 0 comes out at play", 0, {{0.0f, 5}}, true, 0.0f, 5},
      {"a later burst waits for its time", 0, {{0.5f, 7}}, true, 0.45f, 0},
      {"and comes out once reached", 0, {{0.5f, 7}}, true, 0.55f, 7},
      {"a looping cycle fires it again", 0, {{0.5f, 7}}, true, 1.55f, 14},
      {"a single cycle fires it once", 0, {{0.5f, 7}}, false, 1.55f, 7},
      {"a single cycle stops its rate after the duration", 60, {}, false, 2.0f, 60},
  };
  for (const Case& c : cases) {
    ParticleSystem* p = Make();
    p->EmissionRate = c.rate;
    p->Bursts = c.bursts;
    p->Looping = c.looping;
    p->Duration = 1.0f;
    p->Play();
    // Sixty frames make a second. Adding a half rounds to the nearest frame, so 0.45 seconds is 27
    // frames even if the float product falls just short of 27.
    Frames(static_cast<int>(c.seconds * 60.0f + 0.5f));
    // Summed frame times may put one particle on either side of the end, so a difference of one is
    // allowed.
    EXPECT_NEAR(p->ParticleCount(), c.expected, 1) << c.name;
    Object::Destroy(&p->GetObject());
    Frames(1);
  }
}

TEST_F(ParticleSystemTest, ParticlesAgeOutAndASingleCycleEndsWithItsLastParticle) {
  ParticleSystem* p = Make();
  p->Looping = false;
  p->Duration = 0.1f;
  p->StartLifetime = {0.5f, 0.5f};
  p->Bursts = {{0.0f, 4}};
  p->Play();
  // No frame has run yet: Play itself lets out the burst at time 0.
  EXPECT_EQ(p->ParticleCount(), 4);
  EXPECT_TRUE(p->IsEmitting());
  // Twelve frames are 0.2 seconds, past the 0.1 second cycle but within the 0.5 second lifetime.
  Frames(12);
  EXPECT_FALSE(p->IsEmitting()) << "the cycle is over";
  EXPECT_TRUE(p->IsAlive());
  // Now 32 frames, about 0.53 seconds, so the last particle has died and the system stops playing
  // by itself.
  Frames(20);
  EXPECT_EQ(p->ParticleCount(), 0);
  EXPECT_FALSE(p->IsPlaying());
  EXPECT_FALSE(p->IsAlive());
}

TEST_F(ParticleSystemTest, StopEmissionOffAndClear) {
  ParticleSystem* p = Make();
  p->EmissionRate = 60;
  p->Play();
  Frames(10);
  const int live = p->ParticleCount();
  EXPECT_GE(live, 9);
  p->SetEmissionEnabled(false);
  EXPECT_FALSE(p->IsEmitting());
  Frames(10);
  EXPECT_EQ(p->ParticleCount(), live) << "no new ones, the old ones live on";
  // Emission goes back on before Stop, so that Stop alone accounts for the count staying the same.
  p->SetEmissionEnabled(true);
  p->Stop();
  Frames(10);
  EXPECT_EQ(p->ParticleCount(), live);
  p->Clear();
  EXPECT_EQ(p->ParticleCount(), 0);
  p->MaxParticles = 3;
  // Emit works on a stopped system, but MaxParticles still caps it: ten asked for, three made.
  p->Emit(10);
  EXPECT_EQ(p->ParticleCount(), 3);
}

TEST_F(ParticleSystemTest, MotionUnderGravityDragAndSpeed) {
  Physics::SetGravity({0, -5, 0});
  ParticleSystem* p = Make();
  p->GetTransform().SetPosition({2, 3, 0});
  p->GravityModifier = 2.0f;
  p->StartSpeed = {4, 4};
  p->ConeAngle = 0;
  p->Direction = {1, 0, 0};
  p->Emit(1);
  Particle one;
  // GetParticles copies into the caller's buffer and returns how many it wrote. The copy does not
  // follow the system, so it is fetched again after each Simulate.
  ASSERT_EQ(p->GetParticles({&one, 1}), 1);
  EXPECT_EQ(one.Position, glm::vec3(2, 3, 0));
  EXPECT_FLOAT_EQ(one.Velocity.x, 4.0f);
  p->Simulate(0.5f);
  p->GetParticles({&one, 1});
  // Gravity -5 times the modifier 2 gives -10, so half a second adds -5 to the velocity. The new
  // velocity then moves the particle: y is 3 - 5 x 0.5 = 0.5, and x is 2 + 4 x 0.5 = 4. Moving
  // first would leave y at 3, and splitting the step would also change y.
  EXPECT_FLOAT_EQ(one.Velocity.y, -5.0f);
  EXPECT_FLOAT_EQ(one.Position.x, 4.0f);
  EXPECT_FLOAT_EQ(one.Position.y, 0.5f);

  p->Clear();
  p->GravityModifier = 0.0f;
  p->Drag = 1.0f;
  p->Emit(1);
  p->Simulate(0.25f);
  p->GetParticles({&one, 1});
  // The loss is linear within a step: 4 x (1 - 1 x 0.25) = 3. An exponential decay would give
  // about 3.12.
  EXPECT_FLOAT_EQ(one.Velocity.x, 3.0f) << "a quarter of the speed lost in a quarter second at drag 1";
}

TEST_F(ParticleSystemTest, ALocalSystemMovesWithItsEmitterAWorldOneStaysBehind) {
  ParticleSystem* world = Make("World");
  ParticleSystem* local = Make("Local");
  local->SimulationSpace = ParticleSpace::Local;
  for (ParticleSystem* p : {world, local}) {
    p->GetTransform().SetPosition({1, 0, 0});
    p->Emit(1);
    // The emitter moves after the particle is out. A world particle keeps x = 1, while a local one
    // is stored relative to the emitter and goes along to 6.
    p->GetTransform().SetPosition({6, 0, 0});
  }
  EXPECT_FLOAT_EQ(world->WorldBounds().Center.x, 1.0f);
  EXPECT_FLOAT_EQ(local->WorldBounds().Center.x, 6.0f);
}

TEST_F(ParticleSystemTest, QuadsFaceTheCameraAndFollowColourAndSizeOverLife) {
  ParticleSystem* p = Make();
  p->StartLifetime = {2, 2};
  p->StartSize = {1, 1};
  p->SizeOverLife = {1, 3};
  p->StartColor = {1, 0.5f, 0.5f, 1};
  p->ColorOverLife = {1, 1, 1, 1};
  p->EndColor = {0, 1, 1, 0};
  p->Emit(1);
  p->Simulate(1.0f);  // half its life
  // Takes the camera's two axes, here z and y, and builds the quads along them, so the corners
  // have no x. It has to run before DrawnMesh is read.
  p->PrepareDraw({0, 0, 1}, {0, 1, 0});
  const Mesh& m = *p->DrawnMesh();
  ASSERT_EQ(m.Vertices.size(), 4u);
  ASSERT_EQ(m.Indices.size(), 6u);
  for (const glm::vec3& v : m.Vertices) EXPECT_NEAR(v.x, 0.0f, 1e-5f) << "in the plane of the camera's axes";
  // Twice the start size at half life: the corners lie sqrt(2) from the centre.
  for (const glm::vec3& v : m.Vertices) EXPECT_NEAR(glm::length(v), std::sqrt(2.0f), 1e-4f);
  // Start colour and colour over life are multiplied. At half life the latter is (0.5, 1, 1, 0.5),
  // so red is 1 x 0.5, green 0.5 x 1 and alpha 1 x 0.5.
  const glm::vec4 c = m.Colors[0];
  EXPECT_NEAR(c.r, 0.5f, 1e-5f);
  EXPECT_NEAR(c.g, 0.5f, 1e-5f);
  EXPECT_NEAR(c.a, 0.5f, 1e-5f);
}

TEST_F(ParticleSystemTest, SettingLiveParticlesOverwritesOnlyTheFirstOnes) {
  ParticleSystem* p = Make();
  p->Emit(3);
  std::vector<Particle> all(3);
  ASSERT_EQ(p->GetParticles(all), 3);
  Particle moved = all[0];
  moved.Position.x = 50;
  p->SetParticles({&moved, 1});
  std::vector<Particle> after(5);
  // The buffer has room for five, but the return value counts the live particles, and writing one
  // back has not changed that number.
  ASSERT_EQ(p->GetParticles(after), 3);
  EXPECT_FLOAT_EQ(after[0].Position.x, 50.0f);
  EXPECT_EQ(after[1].Position, all[1].Position);
  EXPECT_EQ(after[2].Position, all[2].Position);
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
  std::vector<Particle> runs[2];
  for (auto& run : runs) {
    ParticleSystem* p = Make();
    p->StartSpeed = {1, 5};
    p->ConeAngle = 60;
    // Make sets Seed only after the component has been added, so the wake-up is run by hand to
    // start the random numbers from 7.
    p->OnWake();  // takes the seed again
    p->Emit(20);
    run.resize(20);
    p->GetParticles(run);
    Object::Destroy(&p->GetObject());
  }
  for (int i = 0; i < 20; ++i) EXPECT_EQ(runs[0][i].Velocity, runs[1][i].Velocity);
}

}  // namespace quor::testing::particles
