/*
 * Builds the mesh for one atlas picture, either as a single quad or as a nine-part panel. Waking
 * fills in a missing atlas and material, then Rebuild turns the fields into vertices. Later
 * changes to the fields show only after Rebuild or one of the setters, since drawing uses the
 * stored mesh.
 */
#include "platform/render/GuiSprite.h"

#include <algorithm>
#include <array>

#include "platform/app/Log.h"
#include "platform/render/Material.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"
#include "platform/storage/Resources.h"

namespace quor {

QUOR_COMPONENT(GuiSprite);

void GuiSprite::Fields(FieldVisitor& f) {
  Renderer::Fields(f);
  f("Sprite", Sprite);
  f("Size", Size);
  f("Color", Color);
  f("Sliced", Sliced);
  f("Border", Border);
  f("Atlas", Atlas);
}

namespace {

constexpr const char* DefaultAtlas = "GuiAtlas";
constexpr const char* DefaultMaterial = "GuiSprite";

}  // namespace

void GuiSprite::PrefetchAssets(const nlohmann::json& fields) const {
  // The fields name their own assets; the defaults are what waking without them loads.
  if (!fields.contains("Atlas")) Resources::Prefetch<GuiAtlas>(DefaultAtlas);
  if (!fields.contains("SharedMaterial")) Resources::Prefetch<Material>(DefaultMaterial);
}

void GuiSprite::OnWake() {
  Renderer::OnWake();
  if (!Atlas) Atlas = Resources::Load<GuiAtlas>(DefaultAtlas);
  if (!SharedMaterial) SharedMaterial = Resources::Load<Material>(DefaultMaterial);
  Rebuild();
}

// Recolours the vertices in place; positions and texture coordinates do not depend on the colour,
// so no rebuild is needed.
void GuiSprite::SetColor(const glm::vec4& color) {
  Color = color;
  for (glm::vec4& c : mesh_.Colors) c = color;
  mesh_.MarkChanged();
}

void GuiSprite::SetSize(const glm::vec2& size) {
  Size = size;
  Rebuild();
}

void GuiSprite::Rebuild() {
  mesh_.Clear();
  // Without an atlas or a matching sprite, the quad shows the whole texture and the texture
  // borders stay zero.
  glm::vec4 uv(0.0f, 0.0f, 1.0f, 1.0f);
  float uvBorderX = 0.0f, uvBorderY = 0.0f;
  if (const GuiAtlasSprite* sprite = Atlas ? Atlas->Find(Sprite) : nullptr) {
    uv = Atlas->Uv(*sprite);
    // The sprite's border is in atlas pixels, so 8 pixels of a 256 wide atlas become 0.03125. The
    // Border field is separate: it sets how wide that strip is drawn, in local units.
    uvBorderX = sprite->Border / static_cast<float>(Atlas->Width);
    uvBorderY = sprite->Border / static_cast<float>(Atlas->Height);
  } else if (Atlas) {
    Log::Warning("No sprite '" + Sprite + "' in the interface atlas (" + GetObject().Path() + ")");
  }
  const glm::vec2 half = Size * 0.5f;
  // Columns and rows of the grid: two for a plain quad, four for a panel.
  std::array<float, 4> xs{-half.x, -half.x, half.x, half.x}, ys{-half.y, -half.y, half.y, half.y};
  std::array<float, 4> us{uv.x, uv.x, uv.z, uv.z}, vs{uv.y, uv.y, uv.w, uv.w};
  int n = 2;
  if (Sliced) {
    // Limited to half the size so the inner columns and rows cannot cross. Size (4, 2) with Border
    // 0.4 puts the columns at -2, -1.6, 1.6 and 2; with Border 3 the inner columns meet at 0.
    const float bx = std::min(Border, half.x), by = std::min(Border, half.y);
    xs = {-half.x, -half.x + bx, half.x - bx, half.x};
    ys = {-half.y, -half.y + by, half.y - by, half.y};
    us = {uv.x, uv.x + uvBorderX, uv.z - uvBorderX, uv.z};
    vs = {uv.y, uv.y + uvBorderY, uv.w - uvBorderY, uv.w};
    n = 4;
  } else {
    // The loops below read only the first n entries, so the far edge has to move into slot 1.
    xs[1] = xs[3];
    ys[1] = ys[3];
    us[1] = us[3];
    vs[1] = vs[3];
  }
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      mesh_.Vertices.emplace_back(xs[static_cast<size_t>(i)], ys[static_cast<size_t>(j)], 0.0f);
      mesh_.Uvs.emplace_back(us[static_cast<size_t>(i)], vs[static_cast<size_t>(j)]);
      mesh_.Colors.push_back(Color);
      mesh_.Normals.emplace_back(0.0f, 0.0f, -1.0f);
    }
  }
  for (int j = 0; j + 1 < n; ++j) {
    for (int i = 0; i + 1 < n; ++i) {
      // Vertices are stored row by row, so the one above is n further on. With n = 4, j = 1 and i
      // = 2, the corners are 6, 7, 10 and 11, and both triangles wind the same way.
      const auto a = static_cast<uint32_t>(j * n + i), b = a + 1, c = a + static_cast<uint32_t>(n), d = c + 1;
      mesh_.Indices.insert(mesh_.Indices.end(), {a, c, b, b, c, d});
    }
  }
  mesh_.RecalculateBounds();
  mesh_.MarkChanged();
}

}  // namespace quor
