#include "platform/render/ModelFile.h"

#include <cstring>
#include <map>

#include <glm/gtc/type_ptr.hpp>

#include "platform/app/RunState.h"
#include "platform/storage/Content.h"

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

// Models read ahead in this run and not yet taken.
struct Offers {
  std::map<std::string, std::shared_ptr<Mesh>> meshes;
};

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

std::shared_ptr<Mesh> ModelFile::Read(const std::string& name, std::string& error) {
  const std::string path = PathOf(name);
  auto text = Content::Read(path);
  if (!text) {
    error = "No resource named 'models/" + name + "' (" + path + ")";
    return nullptr;
  }
  auto json = nlohmann::json::parse(*text, nullptr, false);
  if (json.is_discarded()) {
    error = "The resource file " + path + " is not valid JSON";
    return nullptr;
  }
  return FromJson(name, json, error);
}

void ModelFile::Offer(const std::string& name, std::shared_ptr<Mesh> mesh) {
  if (mesh) RunState::Get<Offers>().meshes[name] = std::move(mesh);
}

std::shared_ptr<Mesh> ModelFile::Load(const std::string& name, std::string& error) {
  auto& offers = RunState::Get<Offers>().meshes;
  if (auto it = offers.find(name); it != offers.end()) {
    auto mesh = std::move(it->second);
    offers.erase(it);
    return mesh;
  }
  return Read(name, error);
}

}  // namespace quor
