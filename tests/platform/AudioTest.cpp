/*
 * Tests sound from the bytes of a file to the source that plays it: reading WAV data, the mixer's
 * groups and parameters, and the playback clock. Wav builds files and Tone builds clips in memory,
 * and the fixture's Source puts a clip on a new object, with a mixer group as its output if one is
 * named. The playback tests before the last one run without a sound device and step the clock with
 * Frames, 1/60 s each. The last test opens a silent device and makes the main calls again with it,
 * or is skipped if there is none.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/app/Time.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "support/EngineTest.h"

namespace quor::testing {
namespace {

// A WAV file's bytes: the given format chunk fields and sample bytes.
std::string Wav(int format, int channels, int rate, int bits, const std::string& data, bool dataFirst = false) {
  // WAV numbers are little-endian, so the low byte comes first: 8000 is 0x1F40 and becomes 40 1F.
  // The string is built from a list of characters, which keeps zero bytes.
  auto u16 = [](int v) { return std::string{static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)}; };
  auto u32 = [&](uint32_t v) { return u16(static_cast<int>(v & 0xffff)) + u16(static_cast<int>(v >> 16)); };
  // The 16 is the number of bytes that follow the size field. Byte rate and block size are derived
  // from the other arguments: 16-bit stereo at 8000 gives 32000 bytes a second and 4 bytes a
  // frame.
  const std::string fmt = "fmt " + u32(16) + u16(format) + u16(channels) + u32(rate) +
                          u32(static_cast<uint32_t>(rate * channels * bits / 8)) + u16(channels * bits / 8) + u16(bits);
  std::string chunk = "data" + u32(static_cast<uint32_t>(data.size())) + data;
  // RIFF chunks start at even offsets, so an odd one gets a pad byte that its own size field
  // leaves out. The three 8-bit samples below need it.
  if (data.size() % 2) chunk += '\0';
  const std::string body = "WAVE" + (dataFirst ? chunk + fmt : fmt + chunk);
  return "RIFF" + u32(static_cast<uint32_t>(body.size())) + body;
}

// A sine of amplitude 8000 that moves 0.3 radians per sample. The default rate gives one sample
// per millisecond, so Tone(0.25f) has 250 frames.
std::shared_ptr<AudioClip> Tone(float seconds, int rate = 1000) {
  std::vector<int16_t> samples(static_cast<size_t>(seconds * static_cast<float>(rate)));
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(8000 * std::sin(0.3 * static_cast<double>(i)));
  return std::make_shared<AudioClip>("tone", 1, rate, std::move(samples));
}

TEST(AudioClipTest, TheShippedSoundsAreSmallMonoClips) {
  for (const char* name : {"thrust", "explosion", "land", "coin", "bounce"}) {
    auto clip = Resources::Load<AudioClip>(name);
    ASSERT_TRUE(clip) << name;
    EXPECT_EQ(clip->Channels(), 1) << name;
    EXPECT_EQ(clip->Frequency(), 22050) << name;
    EXPECT_GT(clip->Length(), 0.1f) << name;
    EXPECT_LE(clip->Length(), 1.0f) << name;
  }
  EXPECT_FLOAT_EQ(Resources::Load<AudioClip>("thrust")->Length(), 1.0f);
  Resources::Unload();
}

TEST(AudioClipTest, EightBitSamplesBecomeSixteen) {
  std::string error;
  auto clip = AudioClip::FromWav(Wav(1, 1, 8000, 8, std::string{'\x00', '\x80', '\xff'}), "x", error);
  ASSERT_TRUE(clip) << error;
  // 8-bit WAV samples are unsigned with silence at 128, so each becomes (v - 128) * 256: 0 gives
  // -32768, 128 gives 0 and 255 gives 127 * 256 = 32512.
  EXPECT_EQ(clip->Samples(), (std::vector<int16_t>{-32768, 0, 32512}));
  EXPECT_EQ(clip->FrameCount(), 3);

  // The length 8 is passed because the literal holds zero bytes, at which a plain C string would
  // end. The four samples alternate between the two channels, so they make two frames, and Length
  // divides frames, not samples, by the rate.
  auto stereo = AudioClip::FromWav(Wav(1, 2, 8000, 16, std::string("\x01\x00\x02\x00\x03\x00\x04\x00", 8)), "y", error);
  ASSERT_TRUE(stereo) << error;
  EXPECT_EQ(stereo->Samples(), (std::vector<int16_t>{1, 2, 3, 4}));
  EXPECT_EQ(stereo->FrameCount(), 2);
  EXPECT_FLOAT_EQ(stereo->Length(), 2.0f / 8000.0f);
}

TEST(AudioClipTest, FilesWeCannotPlayAreRefusedWithTheReason) {
  const std::string samples("\x01\x00\x02\x00", 4);
  std::string truncated = Wav(1, 1, 8000, 16, samples);
  // Cutting three bytes leaves the data chunk claiming four bytes with only one present.
  truncated.resize(truncated.size() - 3);
  struct Case {
    std::string bytes;
    const char* error;
  };
  // Format 1 is PCM. The second case has an unsupported sample size as well as another format, so
  // its message shows that the format is checked first.
  const Case cases[] = {
      {"hello", "not a WAV file"},
      {Wav(3, 1, 8000, 32, samples), "only plain PCM"},
      {Wav(1, 1, 8000, 24, samples), "only 8- or 16-bit mono or stereo"},
      {Wav(1, 6, 8000, 16, samples), "only 8- or 16-bit mono or stereo"},
      {Wav(1, 1, 8000, 16, samples, true), "the samples come before their format"},
      {Wav(1, 1, 8000, 16, ""), "it holds no samples"},
      {truncated, "a chunk runs past the end of the file"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(AudioClip::FromWav(c.bytes, "bad", error));
    // The expected text may stand anywhere in the message, which leaves room for details around
    // it.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

class AudioTest : public EngineTest {
 protected:
  // The new object is named Sound, the name that the disabled-source test looks for in the log.
  AudioSource& Source(const std::shared_ptr<AudioClip>& clip, const char* output = nullptr) {
    auto* source = Object::Create("Sound")->AddComponent<AudioSource>();
    source->Clip = clip;
    if (output) source->Output = Resources::Load<AudioMixerGroup>(output);
    return *source;
  }
  std::shared_ptr<AudioMixer> Mixer() { return Resources::Load<AudioMixer>("MainMixer"); }
};

TEST_F(AudioTest, HeadlessItRunsSilentAndSaysSoOnce) {
  EXPECT_FALSE(engine().Module<AudioSystem>()->HasDevice());
  AudioSource& s = Source(Tone(1.0f));
  s.Play();
  Frames(10);
  // Ten frames have passed with a source playing, so a message logged once per frame would be
  // counted ten times.
  int said = 0;
  for (const auto& line : log.Lines()) said += line.text.find("Sound is off") != std::string::npos;
  EXPECT_EQ(said, 1);
  EXPECT_TRUE(s.IsPlaying());
  EXPECT_EQ(log.Errors(), 0);
}

TEST_F(AudioTest, MixerParametersChangeASourcesEffectiveGainAndPitch) {
  AudioSource& s = Source(Tone(1.0f), "MainMixer/Thrusters");
  ASSERT_TRUE(s.Output);
  EXPECT_EQ(s.Output->Name(), "Thrusters");
  EXPECT_EQ(&s.Output->Mixer(), Mixer().get());
  s.Volume = 0.5f;
  s.Pitch = 1.5f;
  auto mixer = Mixer();
  // Decibels become a factor by 10^(dB/20): the group's -3 dB is about 0.708, so with the source's
  // own 0.5 the gain is about 0.354.
  const float thrusters = std::pow(10.0f, -3.0f / 20.0f);
  EXPECT_NEAR(s.EffectiveGain(), 0.5f * thrusters, 1e-6f);

  struct Case {
    const char* parameter;
    float value;
    float gain;
    float pitch;
  };
  // The cases run on one mixer and build on each other. After the first, the master stays at -6
  // dB, so setting the thruster group to 0 gives 0.5 * 0.501; the fourth returns the master to 0,
  // which the last two rely on. Gains multiply along the way up to the master. The ambient group
  // is not on that way and changes nothing. Pitch multiplies likewise: 1.5 * 0.5 = 0.75.
  const Case cases[] = {
      {"masterVolume", -6.0f, 0.5f * thrusters * std::pow(10.0f, -6.0f / 20.0f), 1.5f},
      {"thrusterVolume", 0.0f, 0.5f * std::pow(10.0f, -6.0f / 20.0f), 1.5f},
      {"masterVolume", -100.0f, 0.5f * 1e-5f, 1.5f},
      {"masterVolume", 0.0f, 0.5f, 1.5f},
      {"ambientVolume", -80.0f, 0.5f, 1.5f},
      {"masterPitch", 0.5f, 0.5f, 0.75f},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(mixer->SetFloat(c.parameter, c.value)) << c.parameter;
    float read = 0.0f;
    ASSERT_TRUE(mixer->GetFloat(c.parameter, read));
    EXPECT_EQ(read, c.value);
    EXPECT_NEAR(s.EffectiveGain(), c.gain, 1e-6f) << c.parameter << " " << c.value;
    EXPECT_FLOAT_EQ(s.EffectivePitch(), c.pitch) << c.parameter << " " << c.value;
  }
  float unused = 0.0f;
  EXPECT_FALSE(mixer->SetFloat("warpVolume", 1.0f));
  EXPECT_FALSE(mixer->GetFloat("warpVolume", unused));

  // The listener's volume is static and multiplies the source's gain. It goes back to 1 before
  // Mute is tried, since a gain still at zero would prove nothing.
  AudioListener::SetVolume(0.0f);
  EXPECT_EQ(s.EffectiveGain(), 0.0f);
  AudioListener::SetVolume(1.0f);
  s.Mute = true;
  EXPECT_EQ(s.EffectiveGain(), 0.0f);
}

TEST_F(AudioTest, ScenesNameMixerGroups) {
  // An output is written as mixer and group with a slash between them; the mixer's name alone
  // means its master group.
  Scene("Sounds", R"({"objects": [
      {"name": "Ambience", "components": [{"type": "quor.AudioSource", "Clip": "thrust", "Output": "MainMixer/Ambient",
                                          "Loop": true, "PlayOnAwake": true}]},
      {"name": "Plain", "components": [{"type": "quor.AudioSource", "Clip": "coin", "Output": "MainMixer"}]}]})");
  SceneManager::Get().LoadNow("Sounds");
  auto* ambience = Object::FindByName("Ambience")->GetComponent<AudioSource>();
  auto* plain = Object::FindByName("Plain")->GetComponent<AudioSource>();
  EXPECT_EQ(ambience->Output->Name(), "Ambient");
  EXPECT_EQ(plain->Output->Name(), "Master");
  EXPECT_TRUE(ambience->IsPlaying());
  EXPECT_FALSE(plain->IsPlaying());
  EXPECT_EQ(Resources::NameOf(ambience->Output.get()), "MainMixer/Ambient");

  Scene("Broken", R"({"objects": [{"name": "S", "components": [{"type": "quor.AudioSource", "Output": "MainMixer/Nowhere"}]}]})");
  // The log is cleared so that the message must come from this load. One bad group name fails the
  // whole scene, not just the component that holds it.
  log.Clear();
  SceneManager::Get().LoadNow("Broken");
  EXPECT_FALSE(SceneManager::Get().IsLoaded("Broken"));
  EXPECT_TRUE(log.Contains("has no group 'Nowhere'"));
}

TEST(AudioMixerTest, BrokenMixersNameTheirFault) {
  struct Case {
    const char* text;
    const char* error;
  };
  // The order of the groups matters: the first is the master, and a parent must be listed before
  // its children, which also rules out cycles. In the fifth case C exists, but only after B.
  const Case cases[] = {
      {"[", "not valid JSON"},
      {R"({"Groups": []})", "it has no groups"},
      {R"({"Groups": [{"Name": "A"}, {"Name": "A"}]})", "group 1 needs a name of its own"},
      {R"({"Groups": [{"Name": "A", "Parent": "B"}]})", "the first group 'A' is the master and has no parent"},
      {R"({"Groups": [{"Name": "A"}, {"Name": "B", "Parent": "C"}, {"Name": "C"}]})", "the parent 'C' of group 'B' is not listed before it"},
      {R"({"Groups": [{"Name": "A"}], "Parameters": [{"Name": "v", "Group": "Z", "Property": "Volume"}]})", "names no group 'Z'"},
      {R"({"Groups": [{"Name": "A"}], "Parameters": [{"Name": "v", "Group": "A", "Property": "Echo"}]})", "must expose \"Volume\" or \"Pitch\""},
      {R"({"Groups": [{"Name": "A"}], "Parameters": [{"Name": "v", "Group": "A", "Property": "Volume"},
                                                     {"Name": "v", "Group": "A", "Property": "Pitch"}]})", "the parameter 'v' needs a name of its own"},
      {R"({"Groups": [{"Name": "A", "Reverb": 1}]})", "no field named 'Reverb'"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(AudioMixer::Parse("M", c.text, error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
  }
  std::string error;
  // B names no parent and so hangs under the master A. The effective pitch of C is its own 2 times
  // those of B and A, which are 1 when not given.
  auto mixer = AudioMixer::Parse("M", R"({"Groups": [{"Name": "A"}, {"Name": "B"}, {"Name": "C", "Parent": "B", "Pitch": 2}]})", error);
  ASSERT_TRUE(mixer) << error;
  EXPECT_EQ(mixer->FindGroup("C")->Parent(), mixer->FindGroup("B"));
  EXPECT_EQ(mixer->FindGroup("B")->Parent(), &mixer->Master());
  EXPECT_FLOAT_EQ(mixer->FindGroup("C")->EffectivePitch(), 2.0f);
}

TEST_F(AudioTest, PlaybackKeepsTimeWithoutADevice) {
  AudioSource& s = Source(Tone(0.25f));
  s.Play();
  EXPECT_TRUE(s.IsPlaying());
  EXPECT_EQ(s.Time(), 0.0f);
  Frames(6);
  EXPECT_NEAR(s.Time(), 6.0f / 60.0f, 1e-4f);

  // Slow motion slows the mixer's pitch, not the sound's clock; the time scale leaves it alone.
  Time::SetTimeScale(0.0f);
  Frames(3);
  EXPECT_NEAR(s.Time(), 9.0f / 60.0f, 1e-4f);
  Time::SetTimeScale(1.0f);

  s.Pause();
  Frames(3);
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_NEAR(s.Time(), 9.0f / 60.0f, 1e-4f);
  s.Play();
  EXPECT_TRUE(s.IsPlaying());
  // The clock stood at 0.15 s through the pause, and six more frames bring it to 0.25, the clip's
  // whole length. Reaching the end stops the source and rewinds it to 0.
  Frames(6);
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_EQ(s.Time(), 0.0f);

  // Play starts from a time set while the source is stopped, just as it goes on from a pause. On a
  // source that is already running it rewinds instead.
  s.SetTime(0.2f);
  s.Play();
  Frames(1);
  EXPECT_NEAR(s.Time(), 0.2f + 1.0f / 60.0f, 1e-4f);
  s.Play();
  EXPECT_EQ(s.Time(), 0.0f) << "Play while playing starts over";
  s.Stop();
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_EQ(s.Time(), 0.0f);
}

TEST_F(AudioTest, PitchAndLoopShapeTheClock) {
  AudioSource& s = Source(Tone(0.1f), "MainMixer");
  s.Loop = true;
  Mixer()->SetFloat("masterPitch", 0.5f);
  s.Play();
  Frames(15);
  EXPECT_TRUE(s.IsPlaying());
  // At half pitch, 15 frames advance the sound by 15/120 = 0.125 s, and the loop wraps that at 0.1
  // to 0.025.
  EXPECT_NEAR(s.Time(), std::fmod(15.0f / 120.0f, 0.1f), 1e-4f);
  s.Loop = false;
  // From 0.025, ten frames at half pitch add about 0.083 and pass 0.1, where the source now stops
  // because the loop is off.
  Frames(10);
  EXPECT_FALSE(s.IsPlaying());
  Mixer()->SetFloat("masterPitch", 1.0f);
}

TEST_F(AudioTest, OneShotsPlayBesideTheClipAndEnd) {
  AudioSource& s = Source(nullptr);
  // IsPlaying speaks for the source's own clip, so it stays false while a one-shot sounds. This
  // one lasts three frames, and the ten below run past its end.
  s.PlayOneShot(Tone(0.05f), 0.5f);
  EXPECT_FALSE(s.IsPlaying());
  s.Play();
  EXPECT_FALSE(s.IsPlaying()) << "no clip of its own";
  Frames(10);
  EXPECT_EQ(log.Errors(), 0);
}

TEST_F(AudioTest, ADisabledSourceIsSilent) {
  AudioSource& s = Source(Tone(1.0f));
  s.Play();
  s.SetEnabled(false);
  EXPECT_FALSE(s.IsPlaying());
  // Play on a disabled source starts nothing and logs a message instead.
  s.Play();
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_TRUE(log.Contains("Can not play a disabled audio source on Sound"));
  // With PlayOnAwake set, enabling the source starts it without a call to Play.
  s.PlayOnAwake = true;
  s.SetEnabled(true);
  EXPECT_TRUE(s.IsPlaying());
}

// The null driver of the sound library stands in for a sound card.
TEST_F(AudioTest, PlaysAClipOnTheNullDevice) {
  // The final 0 keeps a driver that the environment already names. The variable is set before
  // OpenDevice so that the library finds it when it picks a driver.
  setenv("ALSOFT_DRIVERS", "null", 0);
  auto* audio = engine().Module<AudioSystem>();
  if (!audio->OpenDevice()) GTEST_SKIP() << "the null sound device is not available";
  EXPECT_TRUE(log.Contains("Sound plays on"));

  auto* listener = Object::Create("Ears")->AddComponent<AudioListener>();
  listener->GetTransform().SetPosition({0, 0, -10});
  AudioSource& flat = Source(Resources::Load<AudioClip>("coin"), "MainMixer/Effects");
  AudioSource& spatial = Source(Tone(0.5f, 22050));
  // One source is flat and goes through a mixer group; the other is spatial, loops and has no
  // output. Both kinds are stepped together.
  spatial.Spatial = true;
  spatial.Loop = true;
  spatial.GetTransform().SetPosition({5, 0, 0});
  flat.Play();
  spatial.Play();
  spatial.PlayOneShot(Resources::Load<AudioClip>("bounce"));
  Frames(3);
  EXPECT_TRUE(flat.IsPlaying());
  // The pitch changes while the coin is still sounding, so it has to reach a sound already under
  // way, not just the next one started.
  Mixer()->SetFloat("masterPitch", 0.8f);
  spatial.Pause();
  Frames(3);
  spatial.UnPause();
  spatial.SetTime(0.25f);
  Frames(30);
  // The coin has had 3 frames at full pitch and 33 at 0.8, about 0.49 s of sound, and has ended.
  // The spatial source loops and goes on.
  EXPECT_FALSE(flat.IsPlaying());
  EXPECT_TRUE(spatial.IsPlaying());
  spatial.Stop();
  Object::Destroy(&spatial.GetObject());
  // These frames run the sound system after one of its sources has gone; an error from that would
  // show in the count below.
  Frames(2);
  Mixer()->SetFloat("masterPitch", 1.0f);
  EXPECT_EQ(log.Errors(), 0);
}

}  // namespace
}  // namespace quor::testing
