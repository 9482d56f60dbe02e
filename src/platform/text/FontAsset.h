#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace quor {

class Texture2D;
struct FontFace;

// Where a glyph sits in its font's atlas and how its quad lies around the pen, in ems.
struct GlyphRecord {
  bool ready = false;  // baked (or found to draw nothing)
  bool empty = true;   // nothing to draw (a blank, or the atlas was full)
  glm::vec2 uvMin{0.0f};
  glm::vec2 uvMax{0.0f};
  glm::vec2 offset{0.0f};  // lower-left corner of the quad from the pen
  glm::vec2 size{0.0f};
};

// A signed-distance-field font: an ordered list of faces (the first one, then its fallbacks
// for characters it lacks) that all bake into one atlas, so a text of mixed scripts is one
// mesh with one material. Loaded by name from data/resources/fonts/<name>.json:
//   {"faces": ["truetype/noto/NotoSansArabic-Regular.ttf", "truetype/dejavu/DejaVuSans.ttf"],
//    "pixelSize": 40, "padding": 5, "atlas": [1024, 1024], "sprites": ["U+261D"]}
// Face paths are relative to the system's font folder (or absolute); a TTC face is
// "file.ttc#2". Sprites are the pictures "<sprite=N>" names, drawn from the faces' glyphs.
//
// Baking costs milliseconds a glyph, so it never happens in the frame that asks: Request
// queues a glyph, the text module's baker thread renders it, and Pump (main thread, once
// a frame) copies finished glyphs into the atlas.
class FontAsset : public std::enable_shared_from_this<FontAsset> {
 public:
  ~FontAsset();
  FontAsset(const FontAsset&) = delete;
  FontAsset& operator=(const FontAsset&) = delete;

  static std::shared_ptr<FontAsset> FromJson(const std::string& name, const nlohmann::json& json, std::string& error);

  const std::string& Name() const { return name_; }
  const std::shared_ptr<Texture2D>& Atlas() const { return atlas_; }
  int FaceCount() const { return static_cast<int>(faces_.size()); }
  FontFace& Face(int index) const { return *faces_[index]; }
  // The first face that has a glyph for c; 0 when none has (it draws its missing glyph).
  int FaceFor(char32_t c) const;
  char32_t SpriteCodePoint(int index) const;
  int SpriteCount() const { return static_cast<int>(sprites_.size()); }

  // Line metrics of the first face, in ems: ascender above the baseline (positive),
  // descender below it (negative), and the distance between baselines.
  float Ascender() const { return ascender_; }
  float Descender() const { return descender_; }
  float LineHeight() const { return lineHeight_; }
  // SDF spread over the glyph size, so the shader can turn sharpness into pixels.
  float SpreadInEms() const { return static_cast<float>(padding_) / static_cast<float>(pixelSize_); }

  // The glyph's record; an unknown glyph is queued for baking and reads as not ready.
  const GlyphRecord& Request(int face, uint32_t glyph);
  // Bakes one queued glyph on the calling thread (the baker's); false when none is queued.
  bool BakeOne();
  // Copies baked glyphs into the atlas; true when any was added. Main thread.
  bool Pump();
  // Glyphs asked for and not yet in the atlas.
  size_t PendingCount() const;
  // Bakes everything queued at once (tools and tests that have no baker thread).
  void BakeAllNow();
  // Changes each time glyphs reach the atlas.
  uint64_t Generation() const { return generation_; }

 private:
  struct Baked {
    uint64_t key;
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<uint8_t> pixels;  // top row first
  };
  FontAsset() = default;
  void Place(Baked& baked);

  std::string name_;
  std::vector<std::unique_ptr<FontFace>> faces_;
  std::vector<char32_t> sprites_;
  int pixelSize_ = 40;
  int padding_ = 5;
  float ascender_ = 0.8f;
  float descender_ = -0.2f;
  float lineHeight_ = 1.2f;

  std::shared_ptr<Texture2D> atlas_;
  int atlasWidth_ = 1024;
  int atlasHeight_ = 1024;
  bool atlasSized_ = false;  // the atlas has its full size (it has had glyphs)
  // The atlas's full-size pixels, made by the first bake off the frame; under mutex_.
  bool atlasPixelsAsked_ = false;
  std::vector<uint8_t> atlasPixels_;
  int shelfX_ = 0;
  int shelfY_ = 0;
  int shelfHeight_ = 0;
  bool full_ = false;
  int dirtyFrom_ = 0;  // texture rows written by the current Pump
  int dirtyTo_ = 0;
  uint64_t generation_ = 1;
  std::unordered_map<uint64_t, GlyphRecord> glyphs_;

  mutable std::mutex mutex_;  // guards the two queues
  std::vector<uint64_t> queued_;
  std::vector<Baked> baked_;
  size_t inFlight_ = 0;
};

}  // namespace quor
