/*
 * Combines a group's volume and pitch with those of its ancestors by following parent links until
 * null, multiplying as it goes, because adding decibels means multiplying gains.
 */
#include "platform/audio/AudioMixerGroup.h"

#include <cmath>

namespace quor {

// 0 dB gives 1, -20 dB gives 0.1, +20 dB gives 10.
float AudioMixerGroup::DecibelsToGain(float decibels) { return std::pow(10.0f, decibels / 20.0f); }

float AudioMixerGroup::Gain() const {
  float gain = 1.0f;
  for (const AudioMixerGroup* g = this; g; g = g->parent_) gain *= DecibelsToGain(g->volume_);
  return gain;
}

float AudioMixerGroup::EffectivePitch() const {
  float pitch = 1.0f;
  for (const AudioMixerGroup* g = this; g; g = g->parent_) pitch *= g->pitch_;
  return pitch;
}

}  // namespace quor
