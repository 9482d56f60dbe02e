#include "platform/render/Shader.h"

#include <sstream>

#include "platform/storage/Content.h"
#include "platform/storage/Resources.h"

namespace quor {
namespace {

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The numbers must be the last words of the line: four of them from index 4 need exactly eight
// words. Components past count keep their value, and count may be at most 4, the size of out.
bool ReadNumbers(const std::vector<std::string>& words, size_t from, size_t count, glm::vec4& out) {
  if (words.size() != from + count) return false;
  for (size_t i = 0; i < count; ++i) {
    try {
      size_t used = 0;
      out[static_cast<int>(i)] = std::stof(words[from + i], &used);
      // stof stops at the first character it cannot use, so "1.0f" would pass as 1 without this
      // check: 3 of its 4 characters are used.
      if (used != words[from + i].size()) return false;
    } catch (const std::exception&) {
      // stof throws both for text that is no number and for one out of range.
      return false;
    }
  }
  return true;
}

// Leaves out untouched when the word is neither, so the state keeps its default.
bool OnOff(const std::string& word, bool& out) {
  if (word != "on" && word != "off") return false;
  out = word == "on";
  return true;
}

// One "#pragma property" line; an empty answer on success.
std::string ReadProperty(const std::vector<std::string>& w, std::vector<ShaderProperty>& out) {
  if (w.size() < 4) return "expected '#pragma property NAME TYPE DEFAULT'";
  ShaderProperty p;
  p.Name = w[2];
  const std::string& type = w[3];
  bool ok = false;
  if (type == "color") {
    p.Type = ShaderPropertyType::Color;
    ok = ReadNumbers(w, 4, 4, p.Default);
  } else if (type == "vector") {
    p.Type = ShaderPropertyType::Vector;
    ok = ReadNumbers(w, 4, 4, p.Default);
  } else if (type == "float") {
    p.Type = ShaderPropertyType::Float;
    ok = ReadNumbers(w, 4, 1, p.Default);
  } else if (type == "texture") {
    p.Type = ShaderPropertyType::Texture;
    ok = w.size() == 5 && (w[4] == "white" || w[4] == "black");
    if (ok) p.DefaultTexture = w[4];
  } else {
    return "unknown property type '" + type + "'";
  }
  if (!ok) return "bad default for property " + p.Name;
  for (auto& existing : out) {
    if (existing.Name == p.Name) return "property " + p.Name + " is declared twice";
  }
  const bool texture = p.Type == ShaderPropertyType::Texture;
  out.push_back(std::move(p));
  // Each texture brings a vector along: a texture Main also adds Main_ST with the default 1 1 0 0.
  // The name is taken from out.back() because p has been moved from.
  if (texture) out.push_back({out.back().Name + "_ST", ShaderPropertyType::Vector, {1, 1, 0, 0}, {}});
  return {};
}

// One description line; an empty answer on success.
std::string ReadPragma(const std::vector<std::string>& w, RenderState& state, std::vector<ShaderProperty>& properties) {
  // Relies on IsDescription having checked that there are at least two words.
  const std::string& what = w[1];
  if (what == "property") return ReadProperty(w, properties);
  if (w.size() != 3) return "expected one value after '#pragma " + what + "'";
  const std::string& v = w[2];
  if (what == "queue") {
    glm::vec4 n;
    if (!ReadNumbers(w, 2, 1, n)) return "expected a number after '#pragma queue'";
    // A fraction is cut off, so 2500.7 becomes 2500. The render module sorts queues from 2500 up
    // far to near.
    state.Queue = static_cast<int>(n.x);
  } else if (what == "blend") {
    if (v == "off") state.Blend = BlendMode::Off;
    else if (v == "alpha") state.Blend = BlendMode::Alpha;
    else if (v == "additive") state.Blend = BlendMode::Additive;
    else return "blend is off, alpha or additive";
  } else if (what == "zwrite") {
    if (!OnOff(v, state.ZWrite)) return "zwrite is on or off";
  } else if (what == "ztest") {
    if (!OnOff(v, state.ZTest)) return "ztest is on or off";
  } else if (what == "cull") {
    if (v == "back") state.Cull = CullMode::Back;
    else if (v == "front") state.Cull = CullMode::Front;
    else if (v == "off") state.Cull = CullMode::Off;
    else return "cull is back, front or off";
  }
  return {};
}

bool IsDescription(const std::vector<std::string>& w) {
  static const char* const known[] = {"property", "queue", "blend", "zwrite", "ztest", "cull"};
  if (w.size() < 2 || w[0] != "#pragma") return false;
  for (const char* k : known) {
    if (w[1] == k) return true;
  }
  return false;
}

std::shared_ptr<Shader> LoadShader(const std::string& name, std::string& error) {
  const std::string path = "shaders/" + name + ".glsl";
  auto text = Content::Read(path);
  if (!text) {
    error = "No shader named '" + name + "' (" + path + ")";
    return nullptr;
  }
  return Shader::Parse(name, *text, error);
}

}  // namespace

QUOR_ASSET_LOADER_ON_ANY_THREAD(Shader, LoadShader);

// Goes through the resource system, which runs LoadShader by way of the registration above.
std::shared_ptr<Shader> Shader::Find(const std::string& name) { return Resources::Load<Shader>(name); }

std::shared_ptr<Shader> Shader::Parse(const std::string& name, const std::string& text, std::string& error) {
  auto shader = std::make_shared<Shader>();
  shader->name_ = name;
  std::istringstream in(text);
  std::ostringstream source;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    const auto words = Words(line);
    if (words.size() == 3 && words[0] == "#pragma" && words[1] == "include") {
      auto included = Content::Read("shaders/" + words[2] + ".glsl");
      if (!included) {
        error = "Shader '" + name + "', line " + std::to_string(number) + ": no shaders/" + words[2] + ".glsl to include";
        return nullptr;
      }
      // Compiler messages name the included text as source 1.
      source << "#line 1 1\n" << *included << "\n#line " << number + 1 << " 0\n";
      continue;
    }
    if (IsDescription(words)) {
      const std::string problem = ReadPragma(words, shader->state_, shader->properties_);
      if (!problem.empty()) {
        error = "Shader '" + name + "', line " + std::to_string(number) + ": " + problem;
        return nullptr;
      }
      // The emptied line is still written, so the lines after it keep their numbers in compiler
      // messages.
      line.clear();
    }
    source << line << '\n';
  }
  shader->source_ = source.str();
  return shader;
}

// The pointer leads into the shader's own list and is valid only while the shader lives.
const ShaderProperty* Shader::FindProperty(const std::string& name) const {
  for (auto& p : properties_) {
    if (p.Name == name) return &p;
  }
  return nullptr;
}

}  // namespace quor
