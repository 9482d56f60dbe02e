/*
 * Turns PNG bytes into 8-bit RGB or RGBA rows with libpng, and such pixels back into PNG bytes.
 * The PngReader constructor checks the data, reads the header and decodes an interlaced picture in
 * full; ReadRow then hands out rows from libpng or from that kept picture. Both whole-picture
 * decoders go through a PngReader and differ only in where each row lands. A libpng error becomes
 * a false return from the small function that called setjmp, and only the reading side passes its
 * text on.
 */
#include "platform/storage/Png.h"

#include <csetjmp>
#include <cstring>

#include <png.h>

namespace quor {
namespace {

// libpng reports errors by longjmp; the functions that may jump keep only plain locals,
// and the message is copied out before the jump.
struct ErrorSink {
  char message[256] = {};
};

// libpng requires that its error handler does not return. The 1 makes setjmp yield non-zero, which
// takes the failure branch; a text over 255 characters is cut.
[[noreturn]] void OnError(png_structp png, png_const_charp message) {
  auto* sink = static_cast<ErrorSink*>(png_get_error_ptr(png));
  if (sink) std::snprintf(sink->message, sizeof sink->message, "%s", message);
  png_longjmp(png, 1);
}

// Warnings are dropped, so a picture that causes nothing worse still decodes.
void OnWarning(png_structp, png_const_charp) {}

struct Source {
  const uint8_t* data;
  size_t size;
  size_t at;
};

void ReadFromSource(png_structp png, png_bytep out, png_size_t count) {
  auto* src = static_cast<Source*>(png_get_io_ptr(png));
  // `at` never passes `size`, so the subtraction cannot wrap, while `at + count` could overflow.
  if (count > src->size - src->at) png_error(png, "the picture ends early");
  std::memcpy(out, src->data + src->at, count);
  src->at += count;
}

}  // namespace

// libpng keeps pointers to `sink` and `source`, so this object must stay at one address while
// `png` lives; the reader holds it on the heap.
struct PngReader::Decoder {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ErrorSink sink;
  Source source{};

  ~Decoder() {
    // `png` is null when the signature was refused, and `info` alone is null when its creation
    // failed.
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  }
};

namespace {

// Reads the header and sets up the expansions; false on an error (message in the sink).
bool OpenPng(PngReader::Decoder& d, int maxSide, size_t maxPixels, int& width, int& height, int& channels,
             int& passes) {
  if (setjmp(png_jmpbuf(d.png))) return false;
  png_set_read_fn(d.png, &d.source, &ReadFromSource);
  png_set_user_limits(d.png, static_cast<png_uint_32>(maxSide), static_cast<png_uint_32>(maxSide));
  png_read_info(d.png, d.info);
  // Type and depth describe the file as stored; the expansions below are chosen from them.
  const png_byte type = png_get_color_type(d.png, d.info);
  const png_byte depth = png_get_bit_depth(d.png, d.info);
  if (depth == 16) png_set_strip_16(d.png);
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(d.png);
  if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(d.png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(d.png);
  // Transparency may also come from a tRNS chunk: a palette picture with one gives 4 channels,
  // without one 3.
  const bool alpha = (type & PNG_COLOR_MASK_ALPHA) || png_get_valid(d.png, d.info, PNG_INFO_tRNS);
  if (png_get_valid(d.png, d.info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(d.png);
  passes = png_set_interlace_handling(d.png);
  // Applies the expansions to `info`; the row size checked below would otherwise be that of the
  // stored format.
  png_read_update_info(d.png, d.info);
  width = static_cast<int>(png_get_image_width(d.png, d.info));
  height = static_cast<int>(png_get_image_height(d.png, d.info));
  channels = alpha ? 4 : 3;
  if (static_cast<size_t>(width) * static_cast<size_t>(height) > maxPixels) {
    std::snprintf(d.sink.message, sizeof d.sink.message, "picture of %dx%d pixels is too large", width, height);
    return false;
  }
  // Callers size their buffers by width times channels, so libpng must write exactly that: 400
  // bytes for an RGBA row of 100 pixels.
  if (png_get_rowbytes(d.png, d.info) != static_cast<size_t>(width) * static_cast<size_t>(channels)) {
    std::snprintf(d.sink.message, sizeof d.sink.message, "unexpected row layout");
    return false;
  }
  return true;
}

bool ReadPngRow(PngReader::Decoder& d, uint8_t* out) {
  // Set again for each row, because a jump into the finished OpenPng call or an earlier row's call
  // would be undefined.
  if (setjmp(png_jmpbuf(d.png))) return false;
  png_read_row(d.png, out, nullptr);
  return true;
}

}  // namespace

// The pixel limit is 16384 * 16384 = 268435456, so here only the side limit can refuse a picture.
PngReader::PngReader(const uint8_t* data, size_t size)
    : PngReader(data, size, MaxSide, static_cast<size_t>(MaxSide) * static_cast<size_t>(MaxSide)) {}

PngReader::PngReader(const uint8_t* data, size_t size, int maxSide, size_t maxPixels)
    : decoder_(std::make_unique<Decoder>()) {
  Decoder& d = *decoder_;
  d.source = {data, size, 0};
  // The size test comes first because the comparison reads 8 bytes. The source stays at 0, since
  // libpng reads the signature again itself.
  if (size < 8 || png_sig_cmp(data, 0, 8) != 0) {
    error_ = "not a PNG picture";
    return;
  }
  d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &d.sink, &OnError, &OnWarning);
  if (d.png) d.info = png_create_info_struct(d.png);
  if (!d.png || !d.info) {
    error_ = "out of memory";
    return;
  }
  int passes = 1;
  if (!OpenPng(d, maxSide, maxPixels, width_, height_, channels_, passes)) {
    error_ = std::string("broken PNG picture: ") + d.sink.message;
    return;
  }
  if (passes > 1) {
    // Each pass fills in more pixels of every row; keep the whole picture.
    interlaced_.resize(RowBytes() * static_cast<size_t>(height_));
    // A pass must cover all rows before the next begins, and each row gets the same buffer every
    // time, since libpng adds to the pixels already there.
    for (int pass = 0; pass < passes; ++pass) {
      for (int y = 0; y < height_; ++y) {
        if (!ReadPngRow(d, interlaced_.data() + RowBytes() * static_cast<size_t>(y))) {
          error_ = std::string("broken PNG picture: ") + d.sink.message;
          return;
        }
      }
    }
  }
}

PngReader::~PngReader() = default;

bool PngReader::ReadRow(uint8_t* out) {
  if (!Ok() || row_ >= height_) return false;
  if (!interlaced_.empty()) {
    std::memcpy(out, interlaced_.data() + RowBytes() * static_cast<size_t>(row_), RowBytes());
  } else if (!ReadPngRow(*decoder_, out)) {
    // Setting the error makes Ok() false, so later calls stop at the first check instead of using
    // libpng after its failure.
    error_ = std::string("broken PNG picture: ") + decoder_->sink.message;
    return false;
  }
  ++row_;
  return true;
}

namespace {

std::optional<Image> DecodeRows(const std::vector<uint8_t>& bytes, std::string& error, bool bottomUp) {
  PngReader reader(bytes.data(), bytes.size());
  if (!reader.Ok()) {
    error = reader.Error();
    return std::nullopt;
  }
  Image image{reader.Width(), reader.Height(), reader.Channels(), {}};
  image.Pixels.resize(reader.RowBytes() * static_cast<size_t>(reader.Height()));
  for (int y = 0; y < image.Height; ++y) {
    // With 4 rows stored bottom up, y = 0 goes to row 3 and y = 3 to row 0; the reader itself
    // still runs from the top.
    const int row = bottomUp ? image.Height - 1 - y : y;
    if (!reader.ReadRow(image.Pixels.data() + reader.RowBytes() * static_cast<size_t>(row))) {
      error = reader.Error();
      return std::nullopt;
    }
  }
  return image;
}

}  // namespace

std::optional<Image> Png::Decode(const std::vector<uint8_t>& bytes, std::string& error) {
  return DecodeRows(bytes, error, false);
}

std::optional<Image> Png::DecodeBottomUp(const std::vector<uint8_t>& bytes, std::string& error) {
  return DecodeRows(bytes, error, true);
}

namespace {

void WriteToVector(png_structp png, png_bytep data, png_size_t count) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + count);
}

// Passed instead of null, for which libpng would use its own flush and treat the vector as a FILE.
void FlushNothing(png_structp) {}

bool WritePng(png_structp png, png_infop info, int width, int height, int channels, const uint8_t* pixels,
              std::vector<uint8_t>* out) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, &WriteToVector, &FlushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Rows are tightly packed: at 5 RGB pixels the stride is 15 bytes, and row 2 starts at byte 30.
  const size_t stride = static_cast<size_t>(width) * static_cast<size_t>(channels);
  for (int y = 0; y < height; ++y) png_write_row(png, pixels + stride * static_cast<size_t>(y));
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

std::vector<uint8_t> Png::Encode(int width, int height, int channels, const uint8_t* pixels) {
  if (width <= 0 || height <= 0 || (channels != 3 && channels != 4) || !pixels) return {};
  ErrorSink sink;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, &OnError, &OnWarning);
  if (!png) return {};
  png_infop info = png_create_info_struct(png);
  std::vector<uint8_t> out;
  // A null `info` skips the writing but still reaches the cleanup below.
  const bool ok = info && WritePng(png, info, width, height, channels, pixels, &out);
  png_destroy_write_struct(&png, info ? &info : nullptr);
  // A failure midway leaves the bytes written so far in `out`; they are removed so that empty
  // means failure.
  if (!ok) out.clear();
  return out;
}

}  // namespace quor
