/*
 * Checks how a head turns toward a direction within its limits, and what becomes of an astronaut
 * when the lander launches. The head cases call the rotation function directly or run a few frames
 * without any platform to look at. The launch case drives the exploder through its own calls and
 * through the game's launch event, and tells the outcome by which sound is playing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "core/Game.h"
#include "flight/HeadTurner.h"
#include "platform/audio/AudioClip.h"
#include "support/EngineTest.h"
#include "support/GameWithoutStartUp.h"

namespace quor::testing::head {

class HeadTurnerTest : public EngineTest {};

TEST_F(HeadTurnerTest, TheHeadLooksAtThePlatformWithinItsLimits) {
  auto* turner = Object::Create("Figure")->AddComponent<HeadTurner>();
  const auto about = [](float degrees, glm::vec3 axis) { return glm::angleAxis(glm::radians(degrees), axis); };
  struct Case {
    const char* name;
    glm::vec3 d;
    glm::quat expected;
  };
  // The pitch stops at 45 degrees: (0, 5, 1) points about 78.7 degrees up and gives 45, while (0,
  // 0.5, 1) stays below the limit and gives its own 26.6.
  const Case cases[] = {
      {"straight ahead", {0, 0, 5}, glm::quat(1, 0, 0, 0)},
      {"up at the limit", {0, 1, 1}, about(45, {1, 0, 0})},
      {"far up: clamped", {0, 5, 1}, about(45, {1, 0, 0})},
      {"down", {0, -1, 1}, about(-45, {1, 0, 0})},
      {"a little up", {0, 0.5f, 1}, about(glm::degrees(std::atan(0.5f)), {1, 0, 0})},
  };
  for (const Case& c : cases) {
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1; only
    // its size counts.
    EXPECT_NEAR(std::abs(glm::dot(turner->LookRotation(c.d), c.expected)), 1.0f, 1e-5f) << c.name;
  }
  // Far to one side the yaw stops at 45 degrees, whichever way.
  const glm::quat side = turner->LookRotation({10, 0, 0.01f});
  const float best = std::max(std::abs(glm::dot(side, about(45, {0, 1, 0}))), std::abs(glm::dot(side, about(-45, {0, 1, 0}))));
  EXPECT_NEAR(best, 1.0f, 1e-5f);
}

TEST_F(HeadTurnerTest, WithoutTheNextPlatformTheHeadKeepsItsTurn) {
  Object* figure = Object::Create("Figure");
  Object* head = Object::Create("Head", &figure->GetTransform());
  const glm::quat turned = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
  head->GetTransform().SetLocalRotation(turned);
  auto* turner = figure->AddComponent<HeadTurner>();
  turner->Head = head;
  // Three frames would show a head easing back to straight ahead; it has to stay at its 30
  // degrees.
  Frames(3);
  EXPECT_NEAR(std::abs(glm::dot(head->GetTransform().LocalRotation(), turned)), 1.0f, 1e-6f);
}

TEST_F(HeadTurnerTest, TheAstronautOutsideIsBlownUpAtTheLaunch) {
  auto* game = Object::Create("Game")->AddComponent<GameWithoutStartUp>();
  Object* astronaut = Object::Create("Astronaut");
  auto sound = [&](const char* name) {
    auto* s = Object::Create(name, &astronaut->GetTransform())->AddComponent<AudioSource>();
    // 8000 samples at 8000 Hz last one second, so a sound found silent was stopped or not started,
    // rather than played out.
    s->Clip = std::make_shared<AudioClip>("beep", 1, 8000, std::vector<int16_t>(8000));
    return s;
  };
  auto* exploder = astronaut->AddComponent<LaunchExploder>();
  exploder->GettingOut = sound("GettingOut");
  exploder->BlowingUp = sound("BlowingUp");
  Frames(1);
  game->OnPlatform = true;
  exploder->AstronautGettingOut();
  EXPECT_TRUE(exploder->GettingOut->IsPlaying());
  game->LaunchEvent.Raise();
  EXPECT_FALSE(exploder->GettingOut->IsPlaying());
  EXPECT_FALSE(exploder->BlowingUp->IsPlaying()) << "still inside: nothing to blow up";
  exploder->AstronautOutside();
  game->LaunchEvent.Raise();
  EXPECT_TRUE(exploder->BlowingUp->IsPlaying());
  // The explosion also clears the outside state, so it has to be set anew before another launch
  // can blow anyone up.
  EXPECT_FALSE(exploder->Outside());
}

}  // namespace quor::testing::head
