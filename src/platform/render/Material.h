#pragma once

#include <memory>
#include <set>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/render/MaterialProperties.h"
#include "platform/render/Shader.h"

namespace quor {

class Texture;

// A shader and the values of its properties, and the keywords that pick the shader's
// variant. Copying a material gives an independent one with the same shader, values and
// keywords. Loaded by name from data/resources/materials/<name>.json:
//   {"shader": "Lit/VertexColor",
//    "properties": {"_Color": "#40a040ff", "_MainTex": "Palette", "_MainTex_ST": [1, 1, 0.5, 0]},
//    "keywords": ["NO_UVS"]}
// Each property must be one the shader declares; colours as "#rrggbb(aa)" or numbers,
// textures by name, floats as numbers, vectors as four numbers.
class Material {
 public:
  explicit Material(std::shared_ptr<Shader> shader);

  std::string Name;

  const std::shared_ptr<Shader>& GetShader() const { return shader_; }
  void SetShader(std::shared_ptr<Shader> shader) { shader_ = std::move(shader); }
  const std::string& ShaderName() const;

  // The shader declares it, or it was given a value.
  bool HasProperty(const std::string& name) const;

  // Unset properties read as the shader's default, and as zero (none) without one.
  glm::vec4 GetColor(const std::string& name) const { return GetVector(name); }
  void SetColor(const std::string& name, const glm::vec4& value) { values_.SetVector(name, value); }
  glm::vec4 GetVector(const std::string& name) const;
  void SetVector(const std::string& name, const glm::vec4& value) { values_.SetVector(name, value); }
  float GetFloat(const std::string& name) const;
  void SetFloat(const std::string& name, float value) { values_.SetFloat(name, value); }
  std::shared_ptr<Texture> GetTexture(const std::string& name) const;
  void SetTexture(const std::string& name, std::shared_ptr<Texture> texture) { values_.SetTexture(name, std::move(texture)); }
  glm::vec2 GetTextureOffset(const std::string& name) const { return glm::vec2(GetVector(name + "_ST").z, GetVector(name + "_ST").w); }
  void SetTextureOffset(const std::string& name, const glm::vec2& offset);
  glm::vec2 GetTextureScale(const std::string& name) const { return glm::vec2(GetVector(name + "_ST")); }
  void SetTextureScale(const std::string& name, const glm::vec2& scale);
  // "_MainTex".
  std::shared_ptr<Texture> MainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture("_MainTex", std::move(texture)); }

  void EnableKeyword(const std::string& keyword) { keywords_.insert(keyword); }
  void DisableKeyword(const std::string& keyword) { keywords_.erase(keyword); }
  bool IsKeywordEnabled(const std::string& keyword) const { return keywords_.count(keyword) > 0; }
  const std::set<std::string>& Keywords() const { return keywords_; }

  const MaterialProperties& Values() const { return values_; }

  // Reads a material from its JSON form; none, with the reason in error, when it is malformed.
  static std::shared_ptr<Material> FromJson(const std::string& name, const nlohmann::json& json, std::string& error);

 private:
  std::shared_ptr<Shader> shader_;
  MaterialProperties values_;
  std::set<std::string> keywords_;
};

}  // namespace quor
