#pragma once

#include <memory>
#include <string>

#include "platform/render/Mesh.h"
#include "platform/anim/SequenceTargets.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Fields.h"
#include "platform/scene/RectLayout.h"
#include "platform/text/TextLayout.h"

namespace quor {

class FontAsset;

template <>
struct FieldTraits<TextAlignment> : PlainFieldTraits<TextAlignment> {
  static void Read(const Json& in, void* f, FieldReadContext& ctx);
  static Json Write(const void* f) { return static_cast<const TextAlignment*>(f)->Name(); }
  static const FieldOps& Ops() { static const FieldOps ops{&Read, &Write, &Copy}; return ops; }
};

// A text drawn with a signed-distance-field font, in its object's plane (x right, y up),
// in the units of FontSize. Data:
//   {"type": "quor.TextMesh", "Text": "Hello", "Font": "LocalFont English", "FontSize": 36,
//    "Alignment": "MiddleCenter", "RectSize": [400, 80]}
// The mesh is rebuilt when something changed, at the latest before the frame is drawn; a
// text whose glyphs are still being baked draws nothing until they are all there, so no
// half-drawn text is ever seen and no frame waits for a glyph.
//
// Mirroring: a text whose object is mirrored (negative scale on one side, as right-to-left
// layouts do) mirrors its own mesh back, so it stands where the mirror puts it but its
// glyphs and their order read as they should.
class TextMesh : public Renderer, public RectLayout, public TextTarget {
 public:
  std::string Text;
  std::shared_ptr<FontAsset> Font;
  float FontSize = 36.0f;
  bool AutoSize = false;
  float FontSizeMin = 18.0f;
  float FontSizeMax = 72.0f;
  float CharacterSpacing = 0.0f;
  float LineSpacing = 0.0f;
  TextAlignment Alignment;
  bool WordWrap = true;
  bool RichText = true;
  bool Bold = false;
  Color FaceColor{1.0f};
  glm::vec2 RectSize{0.0f};
  glm::vec2 Pivot{0.5f};

  void Fields(FieldVisitor& f) override;
  void OnWake() override;

  // Sets the string and rebuilds (only when it differs); a sequence's text track writes here.
  void SetText(const std::string& text) override;
  // How many times the string was set, changed or not.
  int WriteCount() const { return writes_; }
  std::string GetText() const override { return Text; }
  // After a change to any public field.
  void MarkForRebuild() { dirty_ = true; }
  // Builds now (tests, measurement); DrawnMesh does it when needed.
  void ForceMeshUpdate() const;

  const Mesh* DrawnMesh() const override;
  glm::vec2 LayoutPivot() const override { return Pivot; }
  glm::vec2 LayoutSize() const override { return RectSize; }

  // The last layout, and whether every glyph it needs is in the atlas.
  const TextLayoutResult& Layout() const { return layout_; }
  bool GlyphsReady() const { return complete_; }
  // The font in use: Font, else the default one.
  const std::shared_ptr<FontAsset>& UsedFont() const;

 private:
  void Rebuild() const;
  bool Mirrored() const;
  void BindAtlas() const;

  int writes_ = 0;
  mutable std::shared_ptr<FontAsset> defaultFont_;
  mutable Mesh mesh_;
  mutable TextLayoutResult layout_;
  mutable bool dirty_ = true;
  mutable bool complete_ = false;
  mutable bool mirrored_ = false;
  mutable uint64_t fontGeneration_ = 0;
};

}  // namespace quor
