#include "platform/storage/Jpeg.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace quor {
namespace {

// libjpeg reports errors by longjmp, like libpng; the message is copied out before the jump.
struct ErrorSink {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX] = {};
};

[[noreturn]] void OnError(j_common_ptr info) {
  auto* sink = reinterpret_cast<ErrorSink*>(info->err);
  (*info->err->format_message)(info, sink->message);
  std::longjmp(sink->jump, 1);
}

// A warning is corrupt data (a picture cut short, a bad marker): refused like an error.
void OnMessage(j_common_ptr info, int level) {
  if (level < 0) OnError(info);
}

struct Decompressor {
  jpeg_decompress_struct info{};
  bool created = false;
  ~Decompressor() {
    if (created) jpeg_destroy_decompress(&info);
  }
};

// Fills `image`; false on an error (message in the sink). Only plain locals besides the
// arguments, since an error jumps out of it.
bool Read(Decompressor& d, ErrorSink& sink, const std::vector<uint8_t>& bytes, Image& image) {
  if (setjmp(sink.jump)) return false;
  jpeg_create_decompress(&d.info);
  d.created = true;
  jpeg_mem_src(&d.info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&d.info, TRUE);
  if (d.info.image_width > static_cast<JDIMENSION>(PngReader::MaxSide) ||
      d.info.image_height > static_cast<JDIMENSION>(PngReader::MaxSide)) {
    std::snprintf(sink.message, sizeof sink.message, "picture of %ux%u pixels is too large", d.info.image_width,
                  d.info.image_height);
    return false;
  }
  d.info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&d.info);
  if (d.info.output_components != 3) {
    std::snprintf(sink.message, sizeof sink.message, "unexpected colour layout");
    return false;
  }
  image.Width = static_cast<int>(d.info.output_width);
  image.Height = static_cast<int>(d.info.output_height);
  image.Channels = 3;
  const size_t rowBytes = static_cast<size_t>(image.Width) * 3;
  image.Pixels.resize(rowBytes * static_cast<size_t>(image.Height));
  while (d.info.output_scanline < d.info.output_height) {
    JSAMPROW row = image.Pixels.data() + rowBytes * d.info.output_scanline;
    jpeg_read_scanlines(&d.info, &row, 1);
  }
  jpeg_finish_decompress(&d.info);
  return true;
}

}  // namespace

bool Jpeg::Looks(const std::vector<uint8_t>& bytes) {
  return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

std::optional<Image> Jpeg::Decode(const std::vector<uint8_t>& bytes, std::string& error) {
  if (!Looks(bytes)) {
    error = "not a JPEG picture";
    return std::nullopt;
  }
  ErrorSink sink;
  Decompressor d;
  d.info.err = jpeg_std_error(&sink.manager);
  sink.manager.error_exit = &OnError;
  sink.manager.emit_message = &OnMessage;
  Image image;
  if (!Read(d, sink, bytes, image)) {
    error = std::string("broken JPEG picture: ") + sink.message;
    return std::nullopt;
  }
  return image;
}

}  // namespace quor
