/*
 * Maps sprite names to pixel rectangles of one texture, and those rectangles to texture
 * coordinates.
 */
#include "platform/render/GuiAtlas.h"

#include "platform/render/Texture2D.h"
#include "platform/scene/Fields.h"

namespace quor {

void GuiAtlasSprite::Fields(FieldVisitor& f) {
  f("Name", Name);
  f("Rect", Rect);
  f("Border", Border);
}

void GuiAtlas::Fields(FieldVisitor& f) {
  f("Texture", Texture);
  f("Width", Width);
  f("Height", Height);
  f("Sprites", Sprites);
}

// The first match wins among duplicates. The pointer goes into Sprites, so changing that vector
// can leave it dangling.
const GuiAtlasSprite* GuiAtlas::Find(const std::string& name) const {
  for (const GuiAtlasSprite& s : Sprites) {
    if (s.Name == name) return &s;
  }
  return nullptr;
}

glm::vec4 GuiAtlas::Uv(const GuiAtlasSprite& s) const {
  // In a 100 by 100 atlas, Rect (10, 20, 30, 40) gives (0.1, 0.4, 0.4, 0.8).
  const float w = static_cast<float>(Width), h = static_cast<float>(Height);
  // Texture rows run from the bottom up; the atlas counts from the top.
  return {s.Rect.x / w, 1.0f - (s.Rect.y + s.Rect.w) / h, (s.Rect.x + s.Rect.z) / w, 1.0f - s.Rect.y / h};
}

}  // namespace quor
