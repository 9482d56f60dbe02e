#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quor {

// A sound in memory: 16-bit samples, one or two channels interleaved. Loaded by name
// from data/sounds/<name>.wav (plain PCM, 8 or 16 bits).
class AudioClip {
 public:
  AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> samples);

  // Reads a WAV file's bytes; none, with the reason in `error`, when they are not one we play.
  static std::shared_ptr<AudioClip> FromWav(std::string_view bytes, const std::string& name, std::string& error);

  const std::string& Name() const { return name_; }
  int Channels() const { return channels_; }
  int Frequency() const { return frequency_; }
  const std::vector<int16_t>& Samples() const { return samples_; }
  // Samples per channel.
  int64_t FrameCount() const { return static_cast<int64_t>(samples_.size()) / channels_; }
  // Seconds.
  float Length() const { return static_cast<float>(FrameCount()) / static_cast<float>(frequency_); }
  // Unique for the run; the sound device keys its copy of the samples by it.
  uint64_t Id() const { return id_; }

 private:
  std::string name_;
  int channels_;
  int frequency_;
  std::vector<int16_t> samples_;
  uint64_t id_;
};

}  // namespace quor
