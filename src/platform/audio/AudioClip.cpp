/*
 * Turns WAV bytes into 16-bit interleaved samples. The loader registered here reads the file
 * through Content and hands its bytes to FromWav, which walks the chunks, takes the format from
 * "fmt " and builds the clip at the first "data" chunk. Failures come back as a null pointer with
 * the reason in the error string, to which the loader adds the path.
 */
#include "platform/audio/AudioClip.h"

#include <atomic>
#include <cstring>

#include "platform/storage/Content.h"
#include "platform/storage/Resources.h"

namespace quor {
namespace {

// Atomic because clips may be loaded on several threads at once.
std::atomic<uint64_t> nextId{1};

// Reads little-endian whatever the host's byte order. The uint8_t casts stop bytes above 127 from
// sign-extending into the higher bits. The caller must make sure that all four bytes are in range.
uint32_t U32(std::string_view b, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

uint16_t U16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

std::shared_ptr<void> LoadClip(const std::string& name, std::string& error) {
  const std::string path = "sounds/" + name + ".wav";
  auto bytes = Content::Read(path);
  if (!bytes) {
    error = "No sound named '" + name + "' (" + path + ")";
    return nullptr;
  }
  auto clip = AudioClip::FromWav(*bytes, name, error);
  if (!clip) error = "The sound " + path + " cannot be played: " + error;
  return clip;
}

}  // namespace

QUOR_ASSET_LOADER_ON_ANY_THREAD(AudioClip, LoadClip);

// Raising both values to at least 1 keeps FrameCount and Length from dividing by zero.
AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> samples)
    : name_(std::move(name)),
      channels_(channels < 1 ? 1 : channels),
      frequency_(frequency < 1 ? 1 : frequency),
      samples_(std::move(samples)),
      id_(nextId++) {}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string_view b, const std::string& name, std::string& error) {
  if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") {
    error = "not a WAV file";
    return nullptr;
  }
  int channels = 0, frequency = 0, bits = 0;
  bool haveFormat = false;
  for (size_t at = 12; at + 8 <= b.size();) {
    const std::string_view id = b.substr(at, 4);
    const size_t size = U32(b, at + 4);
    const size_t body = at + 8;
    // Compared by subtraction so that a huge size cannot overflow a sum; the loop condition
    // ensures body is at most b.size().
    if (size > b.size() - body) {
      error = "a chunk runs past the end of the file";
      return nullptr;
    }
    if (id == "fmt ") {
      if (size < 16 || U16(b, body) != 1) {
        error = "only plain PCM is supported";
        return nullptr;
      }
      channels = U16(b, body + 2);
      frequency = static_cast<int>(U32(b, body + 4));
      bits = U16(b, body + 14);
      if ((channels != 1 && channels != 2) || (bits != 8 && bits != 16) || frequency <= 0 || frequency > 192000) {
        error = "only 8- or 16-bit mono or stereo is supported";
        return nullptr;
      }
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) {
        error = "the samples come before their format";
        return nullptr;
      }
      const size_t bytesPerSample = static_cast<size_t>(bits / 8);
      // Rounds down to whole frames: 10 bytes of 16-bit stereo are 5 samples, of which 4 are kept,
      // so the channels stay paired.
      const size_t count = size / bytesPerSample / static_cast<size_t>(channels) * static_cast<size_t>(channels);
      std::vector<int16_t> samples(count);
      for (size_t i = 0; i < count; ++i) {
        // 8-bit WAV samples are unsigned around 128, so 0 becomes -32768, 128 becomes 0 and 255
        // becomes 32512.
        samples[i] = bits == 16 ? static_cast<int16_t>(U16(b, body + 2 * i))
                                : static_cast<int16_t>((static_cast<int>(static_cast<uint8_t>(b[body + i])) - 128) << 8);
      }
      if (samples.empty()) {
        error = "it holds no samples";
        return nullptr;
      }
      return std::make_shared<AudioClip>(name, channels, frequency, std::move(samples));
    }
    // Chunks are padded to an even length that their size leaves out: a 5-byte body at 20 puts the
    // next chunk at 26.
    at = body + size + (size & 1);
  }
  error = "it has no samples";
  return nullptr;
}

}  // namespace quor
