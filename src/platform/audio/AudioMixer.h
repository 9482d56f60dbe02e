#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioMixerGroup.h"

namespace quor {

// A tree of groups that sources play through, with named parameters exposed to code
// ("masterVolume" in decibels, "masterPitch" as a factor). Authored in
// data/resources/<name>.json; a source names its group as "<mixer>/<group>", or the
// mixer's name alone for its first (master) group.
class AudioMixer {
 public:
  // From the text of a mixer file; none, with the reason in `error`, when it is not sound.
  static std::shared_ptr<AudioMixer> Parse(const std::string& name, const std::string& text, std::string& error);

  const std::string& Name() const { return name_; }
  AudioMixerGroup& Master() const { return *groups_.front(); }
  AudioMixerGroup* FindGroup(std::string_view name) const;

  // False when the mixer exposes no parameter of that name.
  bool SetFloat(std::string_view parameter, float value);
  bool GetFloat(std::string_view parameter, float& value) const;
  // The value the mixer file gives it, whatever has been set since.
  bool GetAuthoredFloat(std::string_view parameter, float& value) const;

 private:
  enum class Property { Volume, Pitch };
  struct Parameter {
    std::string name;
    AudioMixerGroup* group;
    Property property;
    float authored;
  };

  const Parameter* FindParameter(std::string_view name) const;

  std::string name_;
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::vector<Parameter> parameters_;
};

}  // namespace quor
