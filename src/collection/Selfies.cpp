/*
 * Stores each scene's selfie as a PNG picture, a thumbnail of bare RGB bytes and a small record of
 * the thumbnail's size. Paths are built from the scene name after ValidName accepts it; a refused
 * name gives an empty path, which the readers, writers and existence checks here treat as failure.
 * Pictures are flipped to top-down rows on writing, while thumbnails keep the texture's own row
 * order. Failed reads and writes are logged and reported through the return value.
 */
#include "collection/Selfies.h"

#include <filesystem>
#include <fstream>

#include "collection/SelfieMetadata.h"
#include "collection/SelfiePixels.h"
#include "core/Milestones.h"
#include "platform/app/Log.h"
#include "platform/render/Texture2D.h"
#include "platform/storage/Files.h"
#include "platform/storage/Png.h"

namespace {

// Anything but three channels is read as four bytes a pixel and loses the fourth, so 8 bytes
// become 6. The loop bound stops before an incomplete last pixel.
std::vector<uint8_t> RgbRows(const quor::Texture2D& texture) {
  const auto& raw = texture.GetRawTextureData();
  if (texture.Channels() == 3) return raw;
  std::vector<uint8_t> rgb(raw.size() / 4 * 3);
  for (size_t i = 0, j = 0; i + 3 < raw.size(); i += 4, j += 3) {
    rgb[j] = raw[i];
    rgb[j + 1] = raw[i + 1];
    rgb[j + 2] = raw[i + 2];
  }
  return rgb;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes, const char* what) {
  // No log here, since the path getter has already reported the refused name.
  if (path.empty()) return false;
  if (bytes.empty() || !quor::Files::WriteAtomic(path, bytes)) {
    quor::Log::Error(std::string("Selfie ") + what + " could not be written to " + path);
    return false;
  }
  return true;
}

}  // namespace

// Asking for the path also creates the folder, so callers can write into it straight away.
std::string Selfies::BasePath() {
  const std::string folder = (std::filesystem::path(quor::Paths::PersistentData()) / FolderName).string();
  quor::Files::CreateDirectories(folder);
  return folder;
}

bool Selfies::ValidName(std::string_view scene) {
  // The explicit length of 3 makes the zero byte part of the refused set; a plain literal would
  // end before it. Two dots are refused anywhere, so "a..b" fails as well.
  return !scene.empty() && scene.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
         scene.find("..") == std::string_view::npos;
}

std::string Selfies::GetPath(const std::string& scene) {
  if (!ValidName(scene)) {
    quor::Log::Error("Selfie name refused: it could name a file outside the selfie folder");
    return {};
  }
  return (std::filesystem::path(BasePath()) / (scene + ".png")).string();
}

std::string Selfies::GetThumbnailPath(const std::string& scene) {
  if (!ValidName(scene)) {
    quor::Log::Error("Selfie name refused: it could name a file outside the selfie folder");
    return {};
  }
  return (std::filesystem::path(BasePath()) / (scene + ".raw")).string();
}

bool Selfies::Write(const std::string& scene, const quor::Texture2D& texture) {
  const std::vector<uint8_t> rgb = RgbRows(texture);
  // The texture's rows run from the bottom up; the file's from the top down.
  const size_t rowBytes = static_cast<size_t>(texture.Width()) * 3;
  std::vector<uint8_t> topDown(rgb.size());
  for (int y = 0; y < texture.Height(); ++y) {
    const auto from = rgb.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<size_t>(y));
    // Row y lands at Height - 1 - y: in a picture 4 rows high, row 0 goes to row 3.
    std::copy_n(from, rowBytes, topDown.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<size_t>(texture.Height() - 1 - y)));
  }
  return WriteFile(GetPath(scene), quor::Png::Encode(texture.Width(), texture.Height(), 3, topDown.data()), "picture");
}

// The thumbnail file holds no dimensions, so it needs the size record beside it. The pixels go
// first, and the record is written only if they succeeded.
bool Selfies::WriteThumbnail(const std::string& scene, const quor::Texture2D& thumbnail) {
  if (!WriteFile(GetThumbnailPath(scene), RgbRows(thumbnail), "thumbnail")) return false;
  return saveMetadata(scene, thumbnail);
}

bool Selfies::saveMetadata(const std::string& scene, const quor::Texture2D& thumbnail) {
  const std::string thumbPath = GetThumbnailPath(scene);
  if (thumbPath.empty()) return false;
  const auto record = SelfieMetadata::Encode(thumbnail.Width(), thumbnail.Height());
  return WriteFile(MetadataPath(thumbPath), std::vector<uint8_t>(record.begin(), record.end()), "size record");
}

bool Selfies::Read(const std::string& scene, quor::Texture2D& texture) {
  const std::string path = GetPath(scene);
  std::vector<uint8_t> file;
  const auto length = path.empty() ? std::nullopt : ReadFromPath(path, file);
  if (!length) {
    quor::Log::Error("Selfie picture " + scene + " could not be read");
    return false;
  }
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
  std::string whyNot;
  if (SelfiePixels::DecodePng(file.data(), *length, pixels, width, height, nullptr, whyNot) !=
      SelfiePixels::Result::Done) {
    quor::Log::Error("Selfie picture " + scene + " could not be read: " + whyNot);
    return false;
  }
  // Reached only after a full decode, so a failed read leaves the caller's texture as it was.
  texture.Reinitialize(width, height, quor::TextureFormat::RGB24);
  texture.LoadRawTextureData(pixels);
  texture.Apply();
  return true;
}

// Opening at the end makes tellg give the file's length. The buffer grows when too small but never
// shrinks, so callers must use the returned length, not buffer.size(). An empty file gives 0,
// which differs from the nullopt of a failure.
std::optional<size_t> Selfies::ReadFromPath(const std::string& path, std::vector<uint8_t>& buffer) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const std::streamoff end = in.tellg();
  if (end < 0) return std::nullopt;
  const auto length = static_cast<size_t>(end);
  if (buffer.size() < length) buffer.assign(length, 0);
  in.seekg(0);
  if (length > 0 && !in.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(length))) {
    return std::nullopt;
  }
  return length;
}

std::optional<glm::ivec2> Selfies::ReadMetadata(const std::string& thumbPath) {
  std::error_code error;
  // The error_code form reports a missing file through error instead of throwing; the check before
  // Decode then refuses it.
  const auto fileLength = std::filesystem::file_size(MetadataPath(thumbPath), error);
  std::vector<uint8_t> bytes(SelfieMetadata::Size);
  // A record longer than its layout is refused unread.
  const auto length = error || fileLength > SelfieMetadata::Size ? std::optional<size_t>(fileLength)
                                                                : ReadFromPath(MetadataPath(thumbPath), bytes);
  std::string whyNot = "it cannot be read";
  // Decode is given the length really read, because bytes keeps its full size even when the file
  // is shorter.
  const auto size = length && !error ? SelfieMetadata::Decode(bytes.data(), *length, whyNot) : std::nullopt;
  if (!size) {
    quor::Log::Error("Selfie size record " + MetadataPath(thumbPath) + " refused: " + whyNot);
    return std::nullopt;
  }
  return glm::ivec2(size->Width, size->Height);
}

bool Selfies::Exists(const std::string& scene) {
  const std::string path = GetPath(scene);
  return !path.empty() && quor::Files::Exists(path);
}

bool Selfies::ThumbnailExists(const std::string& scene) {
  const std::string path = GetThumbnailPath(scene);
  return !path.empty() && quor::Files::Exists(path);
}

// Looks on disk for each milestone's picture on every call, so the count follows the files
// themselves.
int32_t Selfies::TakenCount() {
  int32_t count = 0;
  for (const MilestoneDef& milestone : Milestones::List()) count += Exists(milestone.SceneName) ? 1 : 0;
  return count;
}

int32_t Selfies::Total() {
  int32_t total = 0;
  for (const MilestoneDef& milestone : Milestones::List()) total += milestone.SelfieCount;
  return total;
}
