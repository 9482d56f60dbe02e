#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace quor {

class FieldVisitor;
class Texture2D;

// Pictures packed in one texture for the interface, loaded from data/resources/<name>.json
// (made by tools/make_gui_atlas.py). Rectangles are in pixels from the top left; a border
// is what a stretched panel keeps unscaled on each side.
struct GuiAtlasSprite {
  std::string Name;
  glm::vec4 Rect{0.0f};
  float Border = 0.0f;
  void Fields(FieldVisitor& f);
};

struct GuiAtlas {
  std::shared_ptr<Texture2D> Texture;
  int Width = 1;
  int Height = 1;
  std::vector<GuiAtlasSprite> Sprites;

  void Fields(FieldVisitor& f);
  // None for an unknown name.
  const GuiAtlasSprite* Find(const std::string& name) const;
  // Texture coordinates of a sprite: lower left and upper right.
  glm::vec4 Uv(const GuiAtlasSprite& sprite) const;
};

}  // namespace quor
