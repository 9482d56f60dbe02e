/*
 * Builds audio mixers from JSON and lets callers change group settings through named parameters.
 * Parse reads the text into plain data structs, then checks and creates the groups, then the
 * parameters that point at them; the first problem abandons the whole mixer and leaves its reason
 * in the error string. Afterwards SetFloat and GetFloat look a parameter up by name and work
 * directly on its group. A group can also be loaded as an asset of its own, through its mixer.
 */
#include "platform/audio/AudioMixer.h"

#include <nlohmann/json.hpp>

#include "platform/scene/Fields.h"
#include "platform/storage/Content.h"
#include "platform/storage/Resources.h"

namespace quor {
namespace {

struct GroupData {
  std::string Name;
  std::string Parent;
  float Volume = 0.0f;
  float Pitch = 1.0f;
  // Pairs each member with its key for the visitor that ReadFields supplies; renaming a string
  // here changes the data format.
  void Fields(FieldVisitor& f) {
    f("Name", Name);
    f("Parent", Parent);
    f("Volume", Volume);
    f("Pitch", Pitch);
  }
};

struct ParameterData {
  std::string Name;
  std::string Group;
  std::string Property;
  void Fields(FieldVisitor& f) {
    f("Name", Name);
    f("Group", Group);
    f("Property", Property);
  }
};

struct MixerData {
  std::vector<GroupData> Groups;
  std::vector<ParameterData> Parameters;
  void Fields(FieldVisitor& f) {
    f("Groups", Groups);
    f("Parameters", Parameters);
  }
};

std::shared_ptr<void> LoadMixer(const std::string& name, std::string& error) {
  const std::string path = "resources/" + name + ".json";
  auto text = Content::Read(path);
  if (!text) {
    error = "No audio mixer named '" + name + "' (" + path + ")";
    return nullptr;
  }
  auto mixer = AudioMixer::Parse(name, *text, error);
  if (!mixer) error = "The audio mixer " + path + " is broken: " + error;
  return mixer;
}

// "Mixer/Group", or "Mixer" for its master group; shares the mixer's lifetime.
std::shared_ptr<void> LoadGroup(const std::string& name, std::string& error) {
  // "Main/Music" splits into mixer "Main" and group "Music". Only the first slash splits, so a
  // group name may itself contain slashes. With no slash, substr takes the whole name.
  const size_t slash = name.find('/');
  const std::string mixerName = name.substr(0, slash);
  // Loaded by name through Resources rather than parsed here; if that fails, its error is passed
  // on unchanged.
  auto mixer = std::static_pointer_cast<AudioMixer>(Resources::LoadErased(typeid(AudioMixer), mixerName, error));
  if (!mixer) return nullptr;
  AudioMixerGroup* group = slash == std::string::npos ? &mixer->Master() : mixer->FindGroup(name.substr(slash + 1));
  if (!group) {
    error = "The audio mixer '" + mixerName + "' has no group '" + name.substr(slash + 1) + "'";
    return nullptr;
  }
  // The aliasing constructor points at the group but counts references on the mixer, which owns
  // the group. Holding just the group therefore keeps the whole mixer alive.
  return std::shared_ptr<AudioMixerGroup>(mixer, group);
}

}  // namespace

QUOR_ASSET_LOADER(AudioMixer, LoadMixer);
QUOR_ASSET_LOADER(AudioMixerGroup, LoadGroup);

std::shared_ptr<AudioMixer> AudioMixer::Parse(const std::string& name, const std::string& text, std::string& error) {
  // The false turns exceptions off, so bad JSON comes back as a discarded value instead.
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded()) {
    error = "not valid JSON";
    return nullptr;
  }
  MixerData data;
  // Errors thrown while the fields are read become an error string here, so callers see the same
  // null result as for any other fault.
  try {
    FieldReadContext ctx{"audio mixer '" + name + "'", nullptr};
    ReadFields(json, [&](FieldVisitor& v) { data.Fields(v); }, ctx);
  } catch (const std::exception& e) {
    error = e.what();
    return nullptr;
  }
  if (data.Groups.empty()) {
    error = "it has no groups";
    return nullptr;
  }
  auto mixer = std::make_shared<AudioMixer>();
  mixer->name_ = name;
  // Parents come before their children, so the tree cannot loop.
  for (size_t i = 0; i < data.Groups.size(); ++i) {
    const GroupData& g = data.Groups[i];
    // Lookups by name return the first match, so a second group of the same name could never be
    // reached.
    if (g.Name.empty() || mixer->FindGroup(g.Name)) {
      error = "group " + std::to_string(i) + " needs a name of its own";
      return nullptr;
    }
    AudioMixerGroup* parent = nullptr;
    if (i == 0 && !g.Parent.empty()) {
      error = "the first group '" + g.Name + "' is the master and has no parent";
      return nullptr;
    }
    if (i > 0) {
      // An empty parent means the master group. The search sees only groups already added, so a
      // group naming itself or a later one is refused.
      parent = mixer->FindGroup(g.Parent.empty() ? mixer->Master().Name() : g.Parent);
      if (!parent) {
        error = "the parent '" + g.Parent + "' of group '" + g.Name + "' is not listed before it";
        return nullptr;
      }
    }
    // Each group is allocated on its own, so its address stays put while groups_ grows; children
    // and parameters hold plain pointers to it.
    mixer->groups_.push_back(std::make_unique<AudioMixerGroup>(*mixer, g.Name, parent, g.Volume, 1.0f));
    mixer->groups_.back()->SetPitch(g.Pitch);
  }
  // Runs after all groups exist, since each parameter must resolve to one. Several parameters may
  // expose the same property of a group; setting one then shows through the others.
  for (const ParameterData& p : data.Parameters) {
    AudioMixerGroup* group = mixer->FindGroup(p.Group);
    if (!group) {
      error = "the parameter '" + p.Name + "' names no group '" + p.Group + "'";
      return nullptr;
    }
    if (p.Property != "Volume" && p.Property != "Pitch") {
      error = "the parameter '" + p.Name + "' must expose \"Volume\" or \"Pitch\"";
      return nullptr;
    }
    if (p.Name.empty() || mixer->FindParameter(p.Name)) {
      error = "the parameter '" + p.Name + "' needs a name of its own";
      return nullptr;
    }
    const Property property = p.Property == "Volume" ? Property::Volume : Property::Pitch;
    // The last value records the group's setting at load time. SetFloat changes the group and not
    // this copy, so GetAuthoredFloat can still report it.
    mixer->parameters_.push_back({p.Name, group, property, property == Property::Volume ? group->Volume() : group->Pitch()});
  }
  return mixer;
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
  for (const auto& g : groups_) {
    if (g->Name() == name) return g.get();
  }
  return nullptr;
}

// The result points into parameters_, so it must not be kept across anything that adds a
// parameter.
const AudioMixer::Parameter* AudioMixer::FindParameter(std::string_view name) const {
  for (const auto& p : parameters_) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

// An unknown name returns false and changes nothing.
bool AudioMixer::SetFloat(std::string_view parameter, float value) {
  const Parameter* p = FindParameter(parameter);
  if (!p) return false;
  if (p->property == Property::Volume) p->group->SetVolume(value);
  else p->group->SetPitch(value);
  return true;
}

// Reads the group's present value, so it also reflects changes made directly on the group. When
// the name is unknown, `value` is left as it was.
bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
  const Parameter* p = FindParameter(parameter);
  if (!p) return false;
  value = p->property == Property::Volume ? p->group->Volume() : p->group->Pitch();
  return true;
}

bool AudioMixer::GetAuthoredFloat(std::string_view parameter, float& value) const {
  const Parameter* p = FindParameter(parameter);
  if (!p) return false;
  value = p->authored;
  return true;
}

}  // namespace quor
