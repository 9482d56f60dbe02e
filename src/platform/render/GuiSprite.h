#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/GuiAtlas.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace quor {

// A picture of the interface atlas on a quad of Size (local units, centred on the object,
// facing a camera that looks along +z), tinted by Color. Sliced, it is a panel: the sprite's
// border keeps its shape at Border units while the middle stretches. Drawn see-through, so
// cameras order it by depth; put it on the "UI" layer for the GUI camera.
//
//   {"type": "quor.GuiSprite", "Sprite": "Panel", "Size": [4, 2], "Color": "#1d2b53e6", "Sliced": true, "Border": 0.4}
class GuiSprite : public Renderer {
 public:
  std::string Sprite = "Panel";
  glm::vec2 Size{1.0f};
  glm::vec4 Color{1.0f};
  bool Sliced = false;
  float Border = 0.25f;
  std::shared_ptr<GuiAtlas> Atlas;

  void Fields(FieldVisitor& f) override;
  void PrefetchAssets(const nlohmann::json& fields) const override;
  void OnWake() override;
  const Mesh* DrawnMesh() const override { return &mesh_; }

  // Builds the quad again after a change of the fields above.
  void Rebuild();
  void SetColor(const glm::vec4& color);
  void SetSize(const glm::vec2& size);

 private:
  Mesh mesh_;
};

}  // namespace quor
