#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/render/Mesh.h"

namespace quor {

// A mesh authored as data (resources/models/<name>.json), made by the tools: flat arrays
//   {"Vertices": [x, y, z, ...], "Normals": [...], "Colors": [r, g, b, a, ...],
//    "Indices": [...], "BoneIndices": [4 per vertex], "BoneWeights": [4 per vertex],
//    "BindPoses": [16 per bone, column by column]}
// Normals, colours and the bone arrays are optional.
class ModelFile {
 public:
  static std::shared_ptr<Mesh> FromJson(const std::string& name, const nlohmann::json& json, std::string& error);
  // Reads resources/models/<name>.json without touching anything else, so any thread may call
  // it; none, with the reason in error, when the file is missing or its arrays do not fit.
  static std::shared_ptr<Mesh> Read(const std::string& name, std::string& error);
  static std::string PathOf(const std::string& name) { return "resources/models/" + name + ".json"; }
};

}  // namespace quor
