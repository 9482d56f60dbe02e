#pragma once

#include "platform/scene/Component.h"

// Plays the sound on its object when a lander enters its trigger.
class AudioTrigger : public quor::Component {
 public:
  void OnOverlapBegin(quor::Collider& other) override;
};
