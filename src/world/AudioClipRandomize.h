#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

// Gives its audio source another of its clips each time the source finishes one.
class AudioClipRandomize : public quor::Component {
 public:
  std::vector<std::shared_ptr<quor::AudioClip>> Clips;

  void Fields(quor::FieldVisitor& f) override;
  void OnBegin() override;
  void OnFrame() override;

 private:
  quor::Ref<quor::AudioSource> source_;
  int lastClip_ = -1;
  bool wasPlaying_ = false;
};
