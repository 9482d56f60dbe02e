#include "platform/render/ModelFile.h"

#include <cstring>

#include <glm/gtc/type_ptr.hpp>

#include "platform/storage/Resources.h"

namespace quor {
namespace {

// Reads `key` as groups of N floats; false when it is there but malformed.
template <int N, class V>
bool ReadGroups(const nlohmann::json& json, const char* key, std::vector<V>& out, std::string& error) {
  out.clear();
  if (!json.contains(key)) return true;
  const nlohmann::json& a = json[key];
  if (!a.is_array() || a.size() % N != 0) {
    error = std::string("'") + key + "' is not a list of " + std::to_string(N) + "s";
    return false;
  }
  out.resize(a.size() / N);
  for (size_t i = 0; i < a.size(); ++i) {
    if (!a[i].is_number()) {
      error = std::string("'") + key + "' holds something that is not a number";
      return false;
    }
    glm::value_ptr(out[i / N])[i % N] = a[i].get<float>();
  }
  return true;
}

}  // namespace

std::shared_ptr<Mesh> ModelFile::FromJson(const std::string& name, const nlohmann::json& json, std::string& error) {
  auto mesh = std::make_shared<Mesh>();
  mesh->Name = name;
  if (!json.is_object() || !ReadGroups<3>(json, "Vertices", mesh->Vertices, error) ||
      !ReadGroups<3>(json, "Normals", mesh->Normals, error) || !ReadGroups<4>(json, "Colors", mesh->Colors, error) ||
      !ReadGroups<4>(json, "BoneIndices", mesh->BoneIndices, error) ||
      !ReadGroups<4>(json, "BoneWeights", mesh->BoneWeights, error) ||
      !ReadGroups<16>(json, "BindPoses", mesh->BindPoses, error)) {
    if (error.empty()) error = "not a model";
    error = "Model '" + name + "': " + error;
    return nullptr;
  }
  const size_t n = mesh->Vertices.size();
  const auto fits = [n](size_t size) { return size == 0 || size == n; };
  if (!fits(mesh->Normals.size()) || !fits(mesh->Colors.size()) || !fits(mesh->BoneIndices.size()) ||
      mesh->BoneWeights.size() != mesh->BoneIndices.size()) {
    error = "Model '" + name + "': its arrays do not have one entry per vertex";
    return nullptr;
  }
  for (const glm::vec4& b : mesh->BoneIndices) {
    for (int k = 0; k < 4; ++k) {
      if (b[k] < 0.0f || b[k] >= static_cast<float>(std::max<size_t>(mesh->BindPoses.size(), 1))) {
        error = "Model '" + name + "': a vertex names a bone it has no bind pose for";
        return nullptr;
      }
    }
  }
  const nlohmann::json& indices = json.value("Indices", nlohmann::json::array());
  if (!indices.is_array() || indices.size() % 3 != 0) {
    error = "Model '" + name + "': 'Indices' is not a list of triangles";
    return nullptr;
  }
  for (const auto& i : indices) {
    if (!i.is_number_unsigned() || i.get<size_t>() >= n) {
      error = "Model '" + name + "': a triangle names a vertex it lacks";
      return nullptr;
    }
    mesh->Indices.push_back(i.get<uint32_t>());
  }
  if (mesh->Normals.empty()) mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  mesh->MarkChanged();
  return mesh;
}

std::shared_ptr<Mesh> ModelFile::Load(const std::string& name, std::string& error) {
  auto json = Resources::LoadJson("models/" + name, error);
  if (!json) return nullptr;
  return FromJson(name, *json, error);
}

}  // namespace quor
