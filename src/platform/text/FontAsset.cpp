/*
 * Loads fonts from JSON and fills their glyph atlas in stages. FromJson opens the faces through
 * FontFace::Open; Request then queues a glyph the first time it is asked for, BakeOne renders
 * queued glyphs to distance-field bytes, and Pump hands the finished ones to Place, which packs
 * them into the atlas and completes their records. The mutex covers the queues and the prepared
 * atlas pixels passed between baker and main thread. The glyph records and packing position have
 * no lock, so Request and Pump must stay on the same thread.
 */
#include "platform/text/FontAsset.h"

#include <freetype/ftmodapi.h>

#include <algorithm>
#include <cstdlib>

#include "platform/app/Log.h"
#include "platform/render/Texture2D.h"
#include "platform/storage/Resources.h"
#include "platform/text/FontFace.h"
#include "platform/text/TextModule.h"

namespace quor {

namespace {

constexpr const char* SystemFontFolder = "/usr/share/fonts/";

// The face index fills the upper 32 bits and the glyph the lower: face 1, glyph 5 is 0x100000005.
// BakeOne takes the key apart the same way.
uint64_t KeyOf(int face, uint32_t glyph) { return (static_cast<uint64_t>(face) << 32) | glyph; }

// "U+261D" or a single character.
char32_t ReadCodePoint(const std::string& text) {
  if (text.size() > 2 && (text[0] == 'U' || text[0] == 'u') && text[1] == '+') {
    return static_cast<char32_t>(std::strtoul(text.c_str() + 2, nullptr, 16));
  }
  // Only the first byte is taken, so a character beyond ASCII has to be written in the U+ form.
  return text.empty() ? U'?' : static_cast<char32_t>(static_cast<unsigned char>(text[0]));
}

std::shared_ptr<void> LoadFont(const std::string& name, std::string& error) {
  auto json = Resources::LoadJson("fonts/" + name, error);
  if (!json) return nullptr;
  return FontAsset::FromJson(name, *json, error);
}

}  // namespace

// FromJson may run on a loading thread, so whatever is added to it must keep off state that
// belongs to the main thread.
QUOR_ASSET_LOADER_ON_ANY_THREAD(FontAsset, LoadFont);

// Open can stop halfway, so each handle is tested. The FreeType face goes before its library,
// because closing the library frees its faces as well.
FontFace::~FontFace() {
  if (font) hb_font_destroy(font);
  if (face) hb_face_destroy(face);
  if (bakeFace) FT_Done_Face(bakeFace);
  if (bakeLibrary) FT_Done_FreeType(bakeLibrary);
}

bool FontFace::Open(const std::string& file, int faceIndex, int pixelSize, int spread, std::string& error) {
  path = file;
  index = faceIndex;
  hb_blob_t* blob = hb_blob_create_from_file_or_fail(file.c_str());
  if (!blob) {
    error = "cannot read font file " + file;
    return false;
  }
  face = hb_face_create(blob, static_cast<unsigned>(faceIndex));
  // The HarfBuzz face holds its own reference to the blob; this gives up only ours.
  hb_blob_destroy(blob);
  unitsPerEm = static_cast<float>(hb_face_get_upem(face));
  font = hb_font_create(face);
  if (FT_Init_FreeType(&bakeLibrary) != 0 ||
      FT_New_Face(bakeLibrary, file.c_str(), faceIndex, &bakeFace) != 0) {
    error = "cannot open font face " + file + "#" + std::to_string(faceIndex);
    return false;
  }
  // Both distance-field renderers get the spread: "bsdf" works from a rendered bitmap, which is
  // the way BakeOne goes, and "sdf" from an outline. FreeType takes values from 2 to 32, hence the
  // clamp on the padding in FromJson.
  FT_Property_Set(bakeLibrary, "bsdf", "spread", &spread);
  FT_Property_Set(bakeLibrary, "sdf", "spread", &spread);
  FT_Set_Pixel_Sizes(bakeFace, 0, static_cast<FT_UInt>(pixelSize));
  return true;
}

FontAsset::~FontAsset() = default;

std::shared_ptr<FontAsset> FontAsset::FromJson(const std::string& name, const nlohmann::json& json, std::string& error) {
  // The constructor is private, which rules out make_shared. The font must be held by a shared_ptr
  // for shared_from_this in Request to work.
  std::shared_ptr<FontAsset> font(new FontAsset());
  font->name_ = name;
  try {
    font->pixelSize_ = json.value("pixelSize", 40);
    font->padding_ = std::clamp(json.value("padding", 5), 2, 32);
    int width = 1024, height = 1024;
    if (json.contains("atlas")) {
      width = json["atlas"].at(0).get<int>();
      height = json["atlas"].at(1).get<int>();
    }
    for (const auto& entry : json.at("faces")) {
      std::string file = entry.get<std::string>();
      int index = 0;
      // "file.ttc#2" opens face 2 of file.ttc; without a # it is face 0.
      if (auto hash = file.find('#'); hash != std::string::npos) {
        index = std::atoi(file.c_str() + hash + 1);
        file = file.substr(0, hash);
      }
      if (file.empty() || file[0] != '/') file = SystemFontFolder + file;
      auto face = std::make_unique<FontFace>();
      std::string faceError;
      if (!face->Open(file, index, font->pixelSize_, font->padding_, faceError)) {
        // A missing fallback leaves the others; a font with no face at all is no font.
        Log::Error("Font " + name + ": " + faceError);
        continue;
      }
      // The position in this list is the face number used in glyph keys and by FaceFor, so a
      // skipped file moves the later ones up.
      font->faces_.push_back(std::move(face));
    }
    if (json.contains("sprites")) {
      for (const auto& s : json["sprites"]) font->sprites_.push_back(ReadCodePoint(s.get<std::string>()));
    }
    if (font->faces_.empty()) {
      error = "font " + name + " has no face that can be read";
      return nullptr;
    }
    // A one-pixel stand-in until the first glyph arrives: a language's font loaded for texts
    // that never draw costs no atlas.
    font->atlasWidth_ = std::max(1, width);
    font->atlasHeight_ = std::max(1, height);
    font->atlas_ = std::make_shared<Texture2D>(1, 1, TextureFormat::RGBA32);
  } catch (const std::exception& e) {
    error = "font " + name + " is malformed: " + e.what();
    return nullptr;
  }
  hb_font_extents_t extents{};
  FontFace& first = *font->faces_[0];
  // Font units become ems: with 1000 units per em, an ascender of 800 and a descender of -200
  // without a line gap give 0.8, -0.2 and a line height of 1.0. If the face has no such metrics,
  // the defaults stay.
  if (hb_font_get_h_extents(first.font, &extents)) {
    font->ascender_ = static_cast<float>(extents.ascender) / first.unitsPerEm;
    font->descender_ = static_cast<float>(extents.descender) / first.unitsPerEm;
    font->lineHeight_ = static_cast<float>(extents.ascender - extents.descender + extents.line_gap) / first.unitsPerEm;
  }
  return font;
}

int FontAsset::FaceFor(char32_t c) const {
  for (size_t i = 0; i < faces_.size(); ++i) {
    if (faces_[i]->Has(c)) return static_cast<int>(i);
  }
  return 0;
}

char32_t FontAsset::SpriteCodePoint(int index) const {
  if (index < 0 || index >= static_cast<int>(sprites_.size())) return 0;
  return sprites_[index];
}

// A key is queued only when its record is first made. The returned reference stays valid as more
// glyphs are added, since unordered_map does not move its elements, and Place later fills in that
// same record.
const GlyphRecord& FontAsset::Request(int face, uint32_t glyph) {
  const uint64_t key = KeyOf(face, glyph);
  auto [it, added] = glyphs_.try_emplace(key);
  if (added) {
    std::lock_guard lock(mutex_);
    queued_.push_back(key);
  }
  // Also when the glyph was queued under an engine that has gone since.
  if (!it->second.ready) {
    if (TextModule* text = TextModule::Instance()) text->Wake(shared_from_this());
  }
  return it->second;
}

// The lock is held only to take the key and to hand over results, so Request and Pump do not wait
// for a render. The newest request is baked first.
bool FontAsset::BakeOne() {
  uint64_t key;
  {
    std::lock_guard lock(mutex_);
    if (queued_.empty()) return false;
    key = queued_.back();
    queued_.pop_back();
    // Counted under the same lock as the removal, so PendingCount does not miss a glyph that is
    // being rendered.
    ++inFlight_;
  }
  Baked baked{key};
  bool makeAtlas = false;
  {
    std::lock_guard lock(mutex_);
    // The flag makes sure the pixels are built once. With one baker they are stored before the
    // first glyph is handed over, so the Pump that finds that glyph finds them too.
    makeAtlas = !atlasPixelsAsked_;
    atlasPixelsAsked_ = true;
  }
  if (makeAtlas) {
    // The megabytes of the full-size atlas are cleared here, not in the frame that places
    // the first glyphs.
    std::vector<uint8_t> pixels(static_cast<size_t>(atlasWidth_) * atlasHeight_ * 4, 0);
    std::lock_guard lock(mutex_);
    atlasPixels_ = std::move(pixels);
  }
  FT_Face ft = faces_[key >> 32]->bakeFace;
  // If any step fails, or the glyph has no outline, the size stays 0 and the result is still
  // handed over; Place then marks it ready and it is not waited for again. Hinting is off so that
  // shapes are not fitted to the pixel grid of the bake size.
  if (FT_Load_Glyph(ft, static_cast<FT_UInt>(key & 0xffffffffu), FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING) == 0 &&
      ft->glyph->format == FT_GLYPH_FORMAT_OUTLINE && ft->glyph->outline.n_points > 0 &&
      // Rendering coverage first and the distance field from it is faster than from the
      // outline, and has no trouble with overlapping contours.
      FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_NORMAL) == 0 && FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_SDF) == 0) {
    const FT_Bitmap& bm = ft->glyph->bitmap;
    baked.width = static_cast<int>(bm.width);
    baked.height = static_cast<int>(bm.rows);
    baked.left = ft->glyph->bitmap_left;
    baked.top = ft->glyph->bitmap_top;
    baked.pixels.resize(static_cast<size_t>(baked.width) * baked.height);
    for (int y = 0; y < baked.height; ++y) {
      // Rows in the bitmap are pitch bytes apart, which can differ from the width, so they are
      // copied one by one into a tightly packed buffer.
      const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
      std::copy(row, row + baked.width, baked.pixels.begin() + static_cast<ptrdiff_t>(y) * baked.width);
    }
  }
  std::lock_guard lock(mutex_);
  baked_.push_back(std::move(baked));
  --inFlight_;
  return true;
}

size_t FontAsset::PendingCount() const {
  std::lock_guard lock(mutex_);
  return queued_.size() + baked_.size() + inFlight_;
}

void FontAsset::BakeAllNow() {
  while (BakeOne()) {
  }
  Pump();
}

bool FontAsset::Pump() {
  std::vector<Baked> done;
  std::vector<uint8_t> pixels;
  {
    std::lock_guard lock(mutex_);
    done.swap(baked_);
    // Taken only along with glyphs; otherwise the early return below would throw the prepared
    // pixels away.
    if (!done.empty()) pixels.swap(atlasPixels_);
  }
  if (done.empty()) return false;
  if (!atlasSized_) {
    atlas_->Reinitialize(atlasWidth_, atlasHeight_, atlas_->Format(), std::move(pixels));
    atlasSized_ = true;
  }
  // Starts as an empty range that Place widens. If nothing was drawn, it stays empty and no rows
  // are applied.
  dirtyFrom_ = atlas_->Height();
  dirtyTo_ = 0;
  for (Baked& b : done) Place(b);
  if (dirtyTo_ > dirtyFrom_) atlas_->ApplyRows(dirtyFrom_, dirtyTo_ - dirtyFrom_);
  ++generation_;
  return true;
}

// Packs glyphs left to right on shelves as high as their tallest glyph. At width 1024, a glyph 40
// wide no longer fits at x 1000 and opens a new shelf below.
void FontAsset::Place(Baked& b) {
  GlyphRecord& record = glyphs_[b.key];
  // Set before the early returns, so a blank glyph or one without room is settled too, and Request
  // stops waking the baker for it.
  record.ready = true;
  if (b.width == 0 || b.height == 0) return;
  const int W = atlas_->Width(), H = atlas_->Height();
  constexpr int Gap = 1;
  if (shelfX_ + b.width + Gap > W) {
    shelfX_ = 0;
    shelfY_ += shelfHeight_ + Gap;
    shelfHeight_ = 0;
  }
  if (b.width > W || shelfY_ + b.height > H) {
    if (!full_) Log::Warning("Font " + name_ + ": its atlas is full; further glyphs are not drawn");
    full_ = true;
    return;
  }
  const int x = shelfX_, top = shelfY_;
  shelfX_ += b.width + Gap;
  shelfHeight_ = std::max(shelfHeight_, b.height);

  // The atlas's own bytes, changed in place (the texture is ours); Pump publishes
  // the rows it changed. The texture's rows run bottom-up, the glyph's top-down.
  auto& pixels = const_cast<std::vector<uint8_t>&>(atlas_->GetRawTextureData());
  for (int r = 0; r < b.height; ++r) {
    const int row = H - 1 - (top + r);
    uint8_t* dst = pixels.data() + (static_cast<size_t>(row) * W + x) * 4;
    for (int c = 0; c < b.width; ++c) {
      // Colour is plain white; the distance value goes into alpha.
      dst[c * 4 + 0] = dst[c * 4 + 1] = dst[c * 4 + 2] = 255;
      dst[c * 4 + 3] = b.pixels[static_cast<size_t>(r) * b.width + c];
    }
  }
  // Counted from the bottom with the end excluded: at height 1024, a glyph 50 high with top 0
  // covers rows 974 up to 1024.
  dirtyFrom_ = std::min(dirtyFrom_, H - (top + b.height));
  dirtyTo_ = std::max(dirtyTo_, H - top);
  const float px = static_cast<float>(pixelSize_);
  record.empty = false;
  record.uvMin = {static_cast<float>(x) / W, 1.0f - static_cast<float>(top + b.height) / H};
  record.uvMax = {static_cast<float>(x + b.width) / W, 1.0f - static_cast<float>(top) / H};
  // The bitmap's top is measured up from the baseline, so top minus height is its lower edge: with
  // pixel size 40, top 30 and height 50 give -0.5 em.
  record.offset = {static_cast<float>(b.left) / px, static_cast<float>(b.top - b.height) / px};
  record.size = {static_cast<float>(b.width) / px, static_cast<float>(b.height) / px};
}

}  // namespace quor
