/*
 * Keeps an image's bytes in CPU memory and marks with version numbers what a GPU copy has to pick
 * up. Loading a picture or changing the size ends in Apply, whereas SetPixel, ReadPixels and
 * LoadRawTextureData touch only the bytes, so their caller follows them with Apply or ApplyRows.
 * Pixel offsets rely on pixels_ holding exactly width times height times channels bytes.
 */
#include "platform/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/Graphics.h"
#include "platform/storage/Content.h"
#include "platform/storage/Jpeg.h"
#include "platform/storage/Png.h"
#include "platform/storage/Resources.h"

namespace quor {
namespace {

// Each factor is widened first, so the product is formed in size_t rather than int.
size_t ByteCount(int width, int height, int channels) {
  return static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(channels);
}

// Where pixel (x, y) of an image `width` pixels wide starts.
size_t At(int x, int y, int width, int channels) { return ByteCount(y * width + x, 1, channels); }

// Rounds to the nearest step after clamping: 0.5 becomes 127.5 and is stored as 128, and 1.7 is
// stored as 255.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Reverses the row order: PNG rows run top down, ours bottom up.
std::vector<uint8_t> FlipRows(const uint8_t* pixels, int width, int height, int channels) {
  std::vector<uint8_t> out(ByteCount(width, height, channels));
  for (int y = 0; y < height; ++y) {
    // With a height of 3, row 0 goes to row 2 and row 1 stays where it is.
    std::memcpy(out.data() + At(0, height - 1 - y, width, channels), pixels + At(0, y, width, channels), ByteCount(width, 1, channels));
  }
  return out;
}

std::shared_ptr<Texture2D> LoadTexture(const std::string& name, std::string& error) {
  const std::string path = "resources/textures/" + name + ".png";
  auto bytes = Content::Read(path);
  if (!bytes) {
    error = "No texture named '" + name + "' (" + path + ")";
    return nullptr;
  }
  // The 1x1 size is a placeholder that LoadImage replaces with the picture's own.
  auto texture = std::make_shared<Texture2D>(1, 1);
  std::string why;
  if (!texture->LoadImage(std::vector<uint8_t>(bytes->begin(), bytes->end()), why)) {
    error = "The texture " + path + " cannot be read: " + why;
    return nullptr;
  }
  texture->Name = name;
  return texture;
}

}  // namespace

QUOR_ASSET_LOADER_ON_ANY_THREAD(Texture2D, LoadTexture);

Texture2D::Texture2D(int width, int height, TextureFormat format)
    : width_(std::max(1, width)), height_(std::max(1, height)), format_(format) {
  // Channels() reads format_, which the initialiser list has already set. No Apply is needed, as
  // version_ starts with a fresh number.
  pixels_.assign(ByteCount(width_, height_, Channels()), 0);
}

bool Texture2D::LoadRawTextureData(const std::vector<uint8_t>& bytes) {
  if (bytes.size() != pixels_.size()) return false;
  pixels_ = bytes;
  return true;
}

bool Texture2D::LoadRawTextureData(const uint8_t* bytes, size_t size) {
  if (size != pixels_.size()) return false;
  std::copy_n(bytes, size, pixels_.begin());
  return true;
}

void Texture2D::Reinitialize(int width, int height, TextureFormat format) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  format_ = format;
  pixels_.assign(ByteCount(width_, height_, Channels()), 0);
  Apply();
}

void Texture2D::Reinitialize(int width, int height, TextureFormat format, std::vector<uint8_t> pixels) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  format_ = format;
  // The length is checked against the clamped size: 2x2 in RGB24 takes 12 bytes, and a buffer of
  // any other length is dropped for zeros.
  if (pixels.size() == ByteCount(width_, height_, Channels())) {
    pixels_ = std::move(pixels);
  } else {
    pixels_.assign(ByteCount(width_, height_, Channels()), 0);
  }
  Apply();
}

glm::vec4 Texture2D::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const uint8_t* p = pixels_.data() + At(x, y, width_, Channels());
  // The fourth byte is read only when there is one; an RGB image answers an alpha of 1.
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, Channels() == 4 ? p[3] / 255.0f : 1.0f};
}

void Texture2D::SetPixel(int x, int y, const glm::vec4& color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = pixels_.data() + At(x, y, width_, Channels());
  // In an RGB image the loop stops after three channels, so the colour's alpha is dropped.
  for (int c = 0; c < Channels(); ++c) p[c] = ToByte(color[c]);
}

void Texture2D::Apply() {
  version_ = ResourceId::Next();
  // A new version stands for the whole image, which makes the bands recorded before it redundant.
  rowChanges_.clear();
}

void Texture2D::ApplyRows(int first, int count) {
  // Past a few bands, one whole upload is cheaper than many small ones.
  constexpr size_t MaxBands = 16;
  first = std::clamp(first, 0, height_);
  // Rows past the top are cut off: with a height of 256, first 250 and count 10 leave 6 rows. A
  // negative first becomes 0 without shortening count.
  count = std::clamp(count, 0, height_ - first);
  if (count == 0) return;
  if (rowChanges_.size() >= MaxBands) {
    Apply();
    return;
  }
  // The band gets its own number and version_ stays as it is, so a reader of Version() alone does
  // not see this change.
  rowChanges_.push_back({ResourceId::Next(), first, count});
}

void Texture2D::ReadPixels(const RectInt& source, int destX, int destY) {
  // Only the part that lands inside this texture is read.
  const int x0 = std::max(0, -destX), y0 = std::max(0, -destY);
  // A negative destination skips that many source columns: with destX -3, a source 10 wide and a
  // texture 64 wide, x0 is 3 and w is 7, filling columns 0 to 6.
  const int w = std::min(source.Width, width_ - destX) - x0;
  const int h = std::min(source.Height, height_ - destY) - y0;
  if (w <= 0 || h <= 0) return;
  const int channels = Channels();
  const auto read = Graphics::ReadPixels({source.X + x0, source.Y + y0, w, h}, channels);
  const size_t rowBytes = ByteCount(w, 1, channels);
  // A short read leaves the pixels untouched instead of copying past the end of the buffer.
  if (read.size() < ByteCount(w, h, channels)) return;
  for (int y = 0; y < h; ++y) {
    std::memcpy(pixels_.data() + At(destX + x0, destY + y0 + y, width_, channels), read.data() + At(0, y, w, channels), rowBytes);
  }
}

bool Texture2D::LoadImage(const std::vector<uint8_t>& bytes, std::string& error) {
  const bool jpeg = Jpeg::Looks(bytes);
  // A PNG is read straight into our row order; a JPEG is turned over after.
  auto image = jpeg ? Jpeg::Decode(bytes, error) : Png::DecodeBottomUp(bytes, error);
  // Leaving before the first member is assigned is what keeps the old image whole on an error.
  if (!image) return false;
  width_ = image->Width;
  height_ = image->Height;
  format_ = image->Channels == 4 ? TextureFormat::RGBA32 : TextureFormat::RGB24;
  pixels_ = jpeg ? FlipRows(image->Pixels.data(), width_, height_, image->Channels) : std::move(image->Pixels);
  Apply();
  return true;
}

std::vector<uint8_t> Texture2D::EncodeToPng() const {
  // PNG wants the top row first, so the rows are turned over into a temporary copy.
  const auto rows = FlipRows(pixels_.data(), width_, height_, Channels());
  return Png::Encode(width_, height_, Channels(), rows.data());
}

Texture2D Texture2D::Scaled(int width, int height) const {
  Texture2D copy(width, height, format_);
  copy.Name = Name;
  copy.Filter = Filter;
  copy.Wrap = Wrap;
  // The constructor may have raised the size to 1, so the target size comes from the copy and not
  // from the arguments.
  copy.pixels_ = ScalePixels(pixels_, width_, height_, Channels(), copy.width_, copy.height_);
  return copy;
}

std::vector<uint8_t> ScalePixels(const std::vector<uint8_t>& pixels, int width, int height, int channels,
                                 int newWidth, int newHeight) {
  std::vector<uint8_t> out(ByteCount(newWidth, newHeight, channels));
  // Clamping repeats the edge pixels for samples that fall outside the image.
  auto at = [&](int x, int y, int c) {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    return static_cast<float>(pixels[At(x, y, width, channels) + static_cast<size_t>(c)]);
  };
  for (int y = 0; y < newHeight; ++y) {
    // Sample at the centre of each new pixel, as the GPU's bilinear filter does.
    const float sy = (static_cast<float>(y) + 0.5f) * static_cast<float>(height) / static_cast<float>(newHeight) - 0.5f;
    const int y0 = static_cast<int>(std::floor(sy));
    const float fy = sy - static_cast<float>(y0);
    for (int x = 0; x < newWidth; ++x) {
      const float sx = (static_cast<float>(x) + 0.5f) * static_cast<float>(width) / static_cast<float>(newWidth) - 0.5f;
      // floor matters below zero. Enlarging 2 pixels to 4, x = 0 gives sx = -0.25, so x0 is -1 and
      // fx 0.75, and both neighbours clamp to pixel 0. Shrinking 4 to 2, x = 0 gives 0.5, an even
      // mix of pixels 0 and 1.
      const int x0 = static_cast<int>(std::floor(sx));
      const float fx = sx - static_cast<float>(x0);
      for (int c = 0; c < channels; ++c) {
        // Rows run bottom up, so the upper neighbour is y0 + 1.
        const float top = at(x0, y0 + 1, c) * (1 - fx) + at(x0 + 1, y0 + 1, c) * fx;
        const float bottom = at(x0, y0, c) * (1 - fx) + at(x0 + 1, y0, c) * fx;
        out[At(x, y, newWidth, channels) + static_cast<size_t>(c)] = static_cast<uint8_t>(std::lround(bottom * (1 - fy) + top * fy));
      }
    }
  }
  return out;
}

}  // namespace quor
