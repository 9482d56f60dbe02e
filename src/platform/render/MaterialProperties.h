#pragma once

#include <map>
#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace quor {

class Texture;

// Named values a shader reads: colours and vectors, floats, textures. Material keeps its
// own; a renderer's property block overrides them for that renderer alone.
class MaterialProperties {
 public:
  void SetVector(const std::string& name, const glm::vec4& value) { vectors_[name] = value; }
  void SetFloat(const std::string& name, float value) { floats_[name] = value; }
  void SetTexture(const std::string& name, std::shared_ptr<Texture> value) { textures_[name] = std::move(value); }

  const glm::vec4* FindVector(const std::string& name) const { return Find(vectors_, name); }
  const float* FindFloat(const std::string& name) const { return Find(floats_, name); }
  // A texture property set to none reads as set (to none).
  const std::shared_ptr<Texture>* FindTexture(const std::string& name) const { return Find(textures_, name); }
  bool Has(const std::string& name) const {
    return vectors_.count(name) || floats_.count(name) || textures_.count(name);
  }

  bool Empty() const { return vectors_.empty() && floats_.empty() && textures_.empty(); }
  void Clear() {
    vectors_.clear();
    floats_.clear();
    textures_.clear();
  }

 private:
  template <class M>
  static const typename M::mapped_type* Find(const M& map, const std::string& name) {
    auto it = map.find(name);
    return it == map.end() ? nullptr : &it->second;
  }

  std::map<std::string, glm::vec4> vectors_;
  std::map<std::string, float> floats_;
  std::map<std::string, std::shared_ptr<Texture>> textures_;
};

// Per-renderer overrides of its material's properties (Renderer::SetPropertyBlock).
class MaterialPropertyBlock : public MaterialProperties {
 public:
  void SetColor(const std::string& name, const glm::vec4& value) { SetVector(name, value); }
};

}  // namespace quor
