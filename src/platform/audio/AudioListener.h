#pragma once

#include "platform/scene/Component.h"

namespace quor {

// The ears of the scene, where its object stands. Volume is for every sound at once.
class AudioListener : public Component {
 public:
  static float Volume();
  static void SetVolume(float volume);

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace quor
