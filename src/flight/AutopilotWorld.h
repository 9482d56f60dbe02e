#pragma once

#include <glm/glm.hpp>

class Lander;

// What the autopilots read of the running game: the current lander, the platform they fly
// from, and where the platforms lie.
class AutopilotWorld {
 public:
  // The current lander when the game has one and it is alive; none otherwise.
  static Lander* LiveLander();
  // The middle of the top of the platform template's collider, relative to the template's
  // origin; zero without a world or a template.
  static glm::vec3 PlatformTopOffset();
  // Where platform n lies in current world coordinates; zero outside the list.
  static glm::vec3 PlatformPosition(int n);
  // Where the platform after n lies: after the last platform of the list, platform 1 one
  // loop ahead of the lander.
  static glm::vec3 NextPlatformPosition(int n);
  // The platform the lander last rested on.
  static int LanderPlatform();
};
