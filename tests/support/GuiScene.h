#pragma once

#include <string>

namespace quor::testing {

// A "Gui" scene for tests: the root, an orthographic GUI camera that maps one world unit to
// one screen pixel over a width x height screen (pixel (x, y) lies at world (x - 500, y)),
// and the given children (JSON objects, comma-separated) under the root.
inline std::string GuiSceneJson(int width, int height, const std::string& children, const std::string& rootFields = "") {
  const std::string w = std::to_string(width), h = std::to_string(height);
  return R"({"objects": [{"name": "Gui", "components": [{"type": "Gui", "GuiCamera": "Gui/GuiCamera")" +
         (rootFields.empty() ? "" : ", " + rootFields) + R"(}],
    "children": [{"name": "GuiCamera", "position": [)" + std::to_string(width / 2.0) + ", " + std::to_string(height / 2.0) +
         R"(, -15], "components": [{"type": "quor.Camera", "Orthographic": true, "OrthographicSize": )" +
         std::to_string(height / 2.0) + R"(, "ClearFlags": 1, "CullingMask": 32, "NearClipPlane": 0.1, "FarClipPlane": 40}]})" +
         (children.empty() ? "" : ", " + children) + "]}]}";
}

// A view object covering the screen rectangle centred on (x, y), with a 2D box collider.
inline std::string ViewJson(const std::string& name, const std::string& type, float x, float y, float w, float h,
                            const std::string& extraFields = "", const std::string& children = "") {
  return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", " + std::to_string(y) +
         R"(, 0], "components": [{"type": "quor.BoxCollider2D", "Size": [)" + std::to_string(w) + ", " + std::to_string(h) +
         R"(]}, {"type": ")" + type + "\"" + (extraFields.empty() ? "" : ", " + extraFields) + "}]" +
         (children.empty() ? "" : R"(, "children": [)" + children + "]") + "}";
}

}  // namespace quor::testing
