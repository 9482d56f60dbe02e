/*
 * Turns a string and its style fields into a mesh with one quad for each glyph that has something
 * to draw. DrawnMesh is the way in for drawing: it compares the cached state with the font and the
 * transform and calls Rebuild when they differ. Rebuild parses the markup, lays the text out,
 * requests the glyphs from the font and notes in complete_ whether one was missing. The caches are
 * mutable because all of this runs from const methods.
 */
#include "platform/text/TextMesh.h"

#include "platform/app/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Transform.h"
#include "platform/storage/Resources.h"
#include "platform/text/FontAsset.h"

namespace quor {

QUOR_COMPONENT(TextMesh);

namespace {
constexpr const char* DefaultFontName = "Sans";
constexpr const char* ShaderName = "Text/Sdf";
constexpr float BoldWeight = 0.25f;
}  // namespace

void FieldTraits<TextAlignment>::Read(const Json& in, void* f, FieldReadContext& ctx) {
  // The type test comes first, so that get is not called on a value that is no string.
  if (!in.is_string() || !TextAlignment::FromName(in.get<std::string>(), *static_cast<TextAlignment*>(f))) {
    ThrowFieldError(ctx, "expected an alignment such as \"TopLeft\" or \"MiddleCenter\"");
  }
}

void TextMesh::Fields(FieldVisitor& f) {
  Renderer::Fields(f);
  f("Text", Text);
  f("Font", Font);
  f("FontSize", FontSize);
  f("AutoSize", AutoSize);
  f("FontSizeMin", FontSizeMin);
  f("FontSizeMax", FontSizeMax);
  f("CharacterSpacing", CharacterSpacing);
  f("LineSpacing", LineSpacing);
  f("Alignment", Alignment);
  f("WordWrap", WordWrap);
  f("RichText", RichText);
  f("Bold", Bold);
  f("FaceColor", FaceColor);
  f("RectSize", RectSize);
  f("Pivot", Pivot);
}

void TextMesh::OnWake() {
  Renderer::OnWake();
  // The material takes this text's atlas, so it is this text's own.
  if (SharedMaterial) GetMaterial();
  dirty_ = true;
}

void TextMesh::SetText(const std::string& text) {
  ++writes_;
  if (text == Text) return;
  Text = text;
  dirty_ = true;
}

// The result may be null. A default font that failed to load is not remembered as failed, so the
// next call tries again while Font is unset.
const std::shared_ptr<FontAsset>& TextMesh::UsedFont() const {
  if (Font) return Font;
  if (!defaultFont_) defaultFont_ = Resources::Load<FontAsset>(DefaultFontName);
  return defaultFont_;
}

bool TextMesh::Mirrored() const {
  const glm::mat4 m = GetTransform().LocalToWorldMatrix();
  // The sign tells a mirror from a turn: scale (-1, 1, 1) gives -1, while (-1, -1, 1) gives 1 and
  // is only a half turn.
  return glm::determinant(glm::mat3(m)) < 0.0f;
}

void TextMesh::BindAtlas() const {
  const auto& font = UsedFont();
  if (!font) return;
  auto* self = const_cast<TextMesh*>(this);
  if (!self->SharedMaterial) {
    auto shader = Shader::Find(ShaderName);
    if (!shader) return;
    self->SharedMaterial = std::make_shared<Material>(shader);
    self->SharedMaterial->Name = "Text";
  }
  if (self->SharedMaterial->MainTexture() != font->Atlas()) self->SharedMaterial->SetMainTexture(font->Atlas());
}

void TextMesh::ForceMeshUpdate() const { Rebuild(); }

const Mesh* TextMesh::DrawnMesh() const {
  const auto& font = UsedFont();
  if (!font) return nullptr;
  // The vertices hold the flip, so a change of mirroring needs a new mesh. An incomplete text is
  // tried again only when the font's generation has moved, not at each call.
  if (dirty_ || Mirrored() != mirrored_ || (!complete_ && font->Generation() != fontGeneration_)) Rebuild();
  if (!complete_ || mesh_.Vertices.empty()) return nullptr;
  return &mesh_;
}

void TextMesh::Rebuild() const {
  dirty_ = false;
  mesh_.Clear();
  const auto& font = UsedFont();
  if (!font) {
    complete_ = true;
    mesh_.MarkChanged();
    return;
  }
  BindAtlas();
  mirrored_ = Mirrored();
  // Taken before the glyphs are requested: if the generation moves on later, an incomplete text
  // sees the difference and rebuilds.
  fontGeneration_ = font->Generation();
  TextStyle base{FaceColor, 1.0f, Bold};
  const auto rich = RichText::Parse(Text, font.get(), base, FontSize, RichText);
  TextSettings settings{FontSize, AutoSize, FontSizeMin, FontSizeMax, CharacterSpacing, LineSpacing,
                        Alignment, WordWrap, RectSize, Pivot};
  layout_ = TextLayout::Build(*font, rich, settings);

  complete_ = true;
  const float flip = mirrored_ ? -1.0f : 1.0f;
  for (const PlacedGlyph& g : layout_.glyphs) {
    const GlyphRecord& r = font->Request(g.face, g.glyph);
    if (!r.ready) {
      complete_ = false;
      // Goes on with the rest, so that the other glyphs are requested in this pass too.
      continue;
    }
    if (r.empty) continue;
    // Offset and size scale with the glyph's size: pen x 10, offset x 0.1, size x 0.5 and g.size
    // 40 give lo.x 14 and hi.x 34.
    const glm::vec2 lo = g.pen + r.offset * g.size;
    const glm::vec2 hi = lo + r.size * g.size;
    const auto first = static_cast<uint32_t>(mesh_.Vertices.size());
    const glm::vec2 corners[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    const glm::vec2 uvs[4] = {r.uvMin, {r.uvMax.x, r.uvMin.y}, r.uvMax, {r.uvMin.x, r.uvMax.y}};
    for (int i = 0; i < 4; ++i) {
      mesh_.Vertices.emplace_back(corners[i].x * flip, corners[i].y, 0.0f);
      mesh_.Uvs.push_back(uvs[i]);
      mesh_.Colors.push_back(g.color);
      // The normal's x carries the bold weight, not a direction.
      mesh_.Normals.emplace_back(g.bold ? BoldWeight : 0.0f, 0.0f, 0.0f);
    }
    // Two triangles share the diagonal from corner 0 to corner 2: with first = 8 the indices are
    // 8, 9, 10 and 8, 10, 11.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh_.Indices.push_back(first + i);
  }
  mesh_.RecalculateBounds();
  mesh_.MarkChanged();
}

}  // namespace quor
