/*
 * Wraps one OpenAL device and context, with voices as OpenAL sources and clips as buffers. Open
 * sets up the context that the other calls work on; Start then attaches a clip's buffer to a
 * voice, applies its settings and plays it, while Update changes the settings of a running voice.
 * Buffers are shared between voices and kept until the device is destroyed. Failures in most calls
 * are not reported at once but picked up later through TakeError.
 */
#include "platform/audio/OpenAlDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include "platform/audio/AudioClip.h"

namespace quor {
namespace {

// Our world turns left-handed (z into the screen); the device's is right-handed.
glm::vec3 ToDevice(const glm::vec3& v) { return {v.x, v.y, -v.z}; }

const char* ErrorName(ALenum error) {
  switch (error) {
    case AL_INVALID_NAME: return "invalid name";
    case AL_INVALID_ENUM: return "invalid enum";
    case AL_INVALID_VALUE: return "invalid value";
    case AL_INVALID_OPERATION: return "invalid operation";
    case AL_OUT_OF_MEMORY: return "out of memory";
    default: return "unknown error";
  }
}

}  // namespace

std::unique_ptr<OpenAlDevice> OpenAlDevice::Open(std::string& error) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    error = "no audio device could be opened";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  // Both failures end here, so the context is destroyed only if it was created, and before its
  // device is closed.
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    error = "the audio device refused a context";
    return nullptr;
  }
  std::unique_ptr<OpenAlDevice> d(new OpenAlDevice());
  d->device_ = device;
  d->context_ = context;
  const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  d->name_ = name ? name : "unnamed";
  // Loudness falls as minimum distance over distance: with a minimum of 1, a sound 4 units away
  // plays at a quarter. Nearer than the minimum it gets no louder, and past the maximum it gets no
  // quieter.
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  // Clears an error left by the setup, so that it is not blamed on a later call.
  alGetError();
  return d;
}

// Buffers go while the context is still current, and the context is released before it is
// destroyed.
OpenAlDevice::~OpenAlDevice() {
  for (auto& [id, buffer] : buffers_) alDeleteBuffers(1, &buffer);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(context_));
  alcCloseDevice(static_cast<ALCdevice*>(device_));
}

// Uploads a clip's samples on first use and reuses the buffer by clip id afterwards, so changed
// samples under the same id are not uploaded again. A result of 0 leaves the voice without a
// buffer, hence silent.
uint32_t OpenAlDevice::BufferOf(const AudioClip& clip) {
  if (auto it = buffers_.find(clip.Id()); it != buffers_.end()) return it->second;
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) return 0;
  const auto& samples = clip.Samples();
  alBufferData(buffer, clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
               static_cast<ALsizei>(samples.size() * sizeof(int16_t)), clip.Frequency());
  buffers_[clip.Id()] = buffer;
  return buffer;
}

uint32_t OpenAlDevice::CreateVoice() {
  ALuint source = 0;
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) return 0;
  return source;
}

void OpenAlDevice::DestroyVoice(uint32_t voice) {
  if (!voice) return;
  ALuint source = voice;
  alSourceStop(source);
  alDeleteSources(1, &source);
}

// The order matters: OpenAL refuses a new buffer on a playing source, and the offset applies to
// the buffer already attached.
void OpenAlDevice::Start(uint32_t voice, const AudioClip& clip, float time, const VoiceSettings& settings) {
  if (!voice) return;
  alSourceStop(voice);
  alSourcei(voice, AL_BUFFER, static_cast<ALint>(BufferOf(clip)));
  Update(voice, settings);
  alSourcef(voice, AL_SEC_OFFSET, time);
  alSourcePlay(voice);
}

void OpenAlDevice::Update(uint32_t voice, const VoiceSettings& s) {
  if (!voice) return;
  alSourcef(voice, AL_GAIN, s.gain);
  alSourcef(voice, AL_PITCH, s.pitch);
  alSourcei(voice, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
  // A sound that is not spatial sits at the listener's own position, so it neither fades with
  // distance nor pans as the listener moves.
  alSourcei(voice, AL_SOURCE_RELATIVE, s.spatial ? AL_FALSE : AL_TRUE);
  const glm::vec3 p = s.spatial ? ToDevice(s.position) : glm::vec3(0.0f);
  alSource3f(voice, AL_POSITION, p.x, p.y, p.z);
  alSourcef(voice, AL_REFERENCE_DISTANCE, s.minDistance);
  alSourcef(voice, AL_MAX_DISTANCE, s.maxDistance);
}

// The state is checked first because playing an already playing source would start it over, and a
// finished one must not be revived.
void OpenAlDevice::SetPaused(uint32_t voice, bool paused) {
  if (!voice) return;
  ALint state = 0;
  alGetSourcei(voice, AL_SOURCE_STATE, &state);
  if (paused && state == AL_PLAYING) alSourcePause(voice);
  if (!paused && state == AL_PAUSED) alSourcePlay(voice);
}

void OpenAlDevice::SetListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up, float gain) {
  const glm::vec3 p = ToDevice(position);
  const glm::vec3 f = ToDevice(forward);
  const glm::vec3 u = ToDevice(up);
  // OpenAL takes the forward vector first, then up.
  const ALfloat orientation[6] = {f.x, f.y, f.z, u.x, u.y, u.z};
  alListener3f(AL_POSITION, p.x, p.y, p.z);
  alListenerfv(AL_ORIENTATION, orientation);
  alListenerf(AL_GAIN, gain);
}

std::string OpenAlDevice::TakeError() {
  const ALenum error = alGetError();
  return error == AL_NO_ERROR ? std::string() : std::string(ErrorName(error));
}

}  // namespace quor
