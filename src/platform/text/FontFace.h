#pragma once

// The engine's own view of one font face. Only the text layer's sources include this
// header: shaping reads the face through HarfBuzz on the main thread, and the baker renders
// it through its own FreeType objects on its thread (they are never shared between threads).

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <string>

namespace quor {

struct FontFace {
  std::string path;
  int index = 0;
  hb_face_t* face = nullptr;
  hb_font_t* font = nullptr;  // scaled to font units
  float unitsPerEm = 1000.0f;
  FT_Library bakeLibrary = nullptr;
  FT_Face bakeFace = nullptr;

  FontFace() = default;
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;
  ~FontFace();
  // False, with the reason in error, when the file cannot be read as a font.
  bool Open(const std::string& file, int faceIndex, int pixelSize, int spread, std::string& error);
  bool Has(char32_t c) const {
    hb_codepoint_t g = 0;
    return hb_font_get_nominal_glyph(font, c, &g) && g != 0;
  }
};

}  // namespace quor
