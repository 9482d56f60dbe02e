#pragma once

#include "platform/input/InputSnapshot.h"

namespace quor {

// What the player does, read by components: this frame's snapshot, and the gyroscope switch.
class Input {
 public:
  // The running engine's snapshot of this frame; an empty one without an input facility.
  static const InputSnapshot& Current();
  // Switches the device gyroscope; its attitude is reported from the next frame on.
  static void SetGyroEnabled(bool enabled);
};

}  // namespace quor
