#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/ResourceId.h"

namespace quor {

enum class ShaderPropertyType { Color, Float, Vector, Texture };

struct ShaderProperty {
  std::string Name;
  ShaderPropertyType Type = ShaderPropertyType::Float;
  glm::vec4 Default{0.0f};     // a float default is in x
  std::string DefaultTexture;  // "white" or "black" for a texture
};

enum class BlendMode { Off, Alpha, Additive };
enum class CullMode { Back, Front, Off };

// How a shader's draws meet the frame: queue (lower first; 2500 and above are drawn back
// to front), blending, depth and face culling.
struct RenderState {
  int Queue = 2000;
  BlendMode Blend = BlendMode::Off;
  bool ZWrite = true;
  bool ZTest = true;
  CullMode Cull = CullMode::Back;
};

// A GLSL program by name, from data/shaders/<name>.glsl: one file for both stages
// (#ifdef VERTEX / #ifdef FRAGMENT). The renderer puts "#version 330 core", the stage,
// the enabled keywords as #defines, the engine's inputs (quor_*) and a uniform for
// each property in front of it. Lines of the file that describe the shader:
//   #pragma queue 3000
//   #pragma blend off|alpha|additive
//   #pragma zwrite on|off
//   #pragma ztest on|off
//   #pragma cull back|front|off
//   #pragma property _Color color 1 1 1 1
//   #pragma property _Cutoff float 0.5
//   #pragma property _Offset vector 0 0 0 0
//   #pragma property _MainTex texture white      (also declares _MainTex_ST: scale xy, offset zw)
// and "#pragma include Include/Unlit" puts the GLSL of data/shaders/Include/Unlit.glsl there
// (plain GLSL shared between shaders; it is not searched for further lines of ours).
class Shader {
 public:
  // Through Resources (cached); none, with the error logged, when missing or malformed.
  static std::shared_ptr<Shader> Find(const std::string& name);
  // Reads the file's text; none, with the reason in error, when a description line is malformed.
  static std::shared_ptr<Shader> Parse(const std::string& name, const std::string& text, std::string& error);

  const std::string& Name() const { return name_; }
  // The GLSL with the description lines blanked and includes put in (#line keeps the numbers).
  const std::string& Source() const { return source_; }
  const RenderState& State() const { return state_; }
  const std::vector<ShaderProperty>& Properties() const { return properties_; }
  const ShaderProperty* FindProperty(const std::string& name) const;
  uint64_t Id() const { return id_.Value(); }

 private:
  std::string name_;
  std::string source_;
  RenderState state_;
  std::vector<ShaderProperty> properties_;
  ResourceId id_;
};

}  // namespace quor
