#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace quor {

class AudioClip;

// The sound card through OpenAL: voices that play clips. Positions are in world axes
// (x right, y up, z into the screen); the device's own axes are handled here.
class OpenAlDevice {
 public:
  struct VoiceSettings {
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool spatial = false;
    glm::vec3 position{0.0f};
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
  };

  // None, with the reason in `error`, when no device opens.
  static std::unique_ptr<OpenAlDevice> Open(std::string& error);
  ~OpenAlDevice();
  OpenAlDevice(const OpenAlDevice&) = delete;
  OpenAlDevice& operator=(const OpenAlDevice&) = delete;

  const std::string& Name() const { return name_; }

  // 0 when the device has no voice left.
  uint32_t CreateVoice();
  void DestroyVoice(uint32_t voice);
  // Plays the clip from `time` seconds on.
  void Start(uint32_t voice, const AudioClip& clip, float time, const VoiceSettings& settings);
  void Update(uint32_t voice, const VoiceSettings& settings);
  void SetPaused(uint32_t voice, bool paused);
  void SetListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up, float gain);

  // The device's complaint since the last call, empty when it had none.
  std::string TakeError();

 private:
  OpenAlDevice() = default;
  uint32_t BufferOf(const AudioClip& clip);

  void* device_ = nullptr;
  void* context_ = nullptr;
  std::string name_;
  std::map<uint64_t, uint32_t> buffers_;  // by clip id
};

}  // namespace quor
