/*
 * Checks the stored form of a selfie and what reads it back. A picture is kept as a PNG and its
 * thumbnail as raw pixels beside a small size record, and the names, sizes and bytes of each are
 * tested against a data folder on disk. The tests go from the writers to the files and back
 * through the readers, then feed the decoders damaged or oversized input directly. Pixel rows run
 * from the bottom up in memory, while PNG files hold them from the top down.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "collection/SelfieMetadata.h"
#include "collection/SelfiePixels.h"
#include "collection/Selfies.h"
#include "core/Milestones.h"
#include "platform/render/Texture2D.h"
#include "platform/services/ShareSheet.h"
#include "services/Sharing.h"
#include "support/EngineTest.h"
#include "support/PngBytes.h"

namespace quor::testing::selfies {

namespace fs = std::filesystem;

class SelfiesTest : public EngineTest {
 protected:
  // Fills w * h * 3 bytes with a pattern that wraps at 256. Different seeds give different pixels,
  // which lets a test tell a replaced picture from the earlier one.
  static Texture2D Gradient(int w, int h, uint8_t seed) {
    Texture2D t(w, h, TextureFormat::RGB24);
    std::vector<uint8_t> px(static_cast<size_t>(w * h * 3));
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i * 7 + seed);
    t.LoadRawTextureData(px);
    return t;
  }
  // A file that cannot be opened reads as an empty vector, not as an error.
  static std::vector<uint8_t> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Replaces whatever the file held; the temporary stream is flushed and closed when the statement
  // ends, so the bytes can be read back at once.
  static void Put(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
  }
};

TEST_F(SelfiesTest, AThumbnailOf480By270IsItsRawPixelsAndAnExact28ByteRecord) {
  const Texture2D thumb = Gradient(480, 270, 3);
  ASSERT_TRUE(Selfies::WriteThumbnail("MilestoneArch", thumb));
  const std::string raw = Selfies::GetThumbnailPath("MilestoneArch");
  EXPECT_EQ(raw, (fs::path(DataDir()) / "selfies" / "MilestoneArch.raw").string());
  // 480 * 270 * 3 = 388800, so there is no room for a header or for padding between rows.
  EXPECT_EQ(fs::file_size(raw), 388800u);
  EXPECT_EQ(Bytes(raw), thumb.GetRawTextureData()) << "rows bottom first, three bytes a pixel, no header";

  // Both numbers take four bytes with the low byte first: 480 is 0x01E0 and is stored as e0 01 00
  // 00. Each name is preceded by its length.
  const std::vector<uint8_t> expected = {2,   2,   0,   0,   0,   5,   'w', 'i', 'd', 't', 'h', 4,   0xe0, 0x01,
                                         0,   0,   6,   'h', 'e', 'i', 'g', 'h', 't', 4,   0x0e, 0x01, 0,    0};
  EXPECT_EQ(Bytes(raw + ".meta"), expected);
  // The reader is given the path of the pixels and finds the record beside it.
  EXPECT_EQ(Selfies::ReadMetadata(raw), glm::ivec2(480, 270));
}

TEST_F(SelfiesTest, TheSizeRecordReaderTakesOnlyItsLayout) {
  const auto good = SelfieMetadata::Encode(480, 270);
  // Changes one byte in a fresh copy, so each bad case differs from the good record in a single
  // place. Offset 5 is the length before "width", 6 its first letter, 11 the byte between that
  // name and its number, and 17 the first letter of "height".
  auto with = [&](size_t at, uint8_t value) {
    std::vector<uint8_t> b(good.begin(), good.end());
    b[at] = value;
    return b;
  };
  std::vector<uint8_t> swapped = {2, 2, 0, 0, 0, 6, 'h', 'e', 'i', 'g', 'h', 't', 4, 0x0e,
                                  1, 0, 0, 5, 'w', 'i', 'd', 't', 'h', 4,   0xe0, 1, 0, 0};
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool ok;
  } cases[] = {
      {"as written", {good.begin(), good.end()}, true},
      {"members the other way round", swapped, true},
      {"cut short", {good.begin(), good.begin() + 27}, false},
      {"empty", {}, false},
      {"longer", [&] { std::vector<uint8_t> b(good.begin(), good.end()); b.push_back(0); return b; }(), false},
      {"not an object", with(0, 3), false},
      {"three members", with(1, 3), false},
      {"a name length past the end", with(5, 40), false},
      {"a name length of two bytes", with(5, 0x85), false},
      {"a float member", with(11, 1), false},
      {"another name", with(6, 'W'), false},
      {"a second name changed", with(17, 'w'), false},
  };
  for (const Case& c : cases) {
    std::string why;
    const auto size = SelfieMetadata::Decode(c.bytes.data(), c.bytes.size(), why);
    EXPECT_EQ(size.has_value(), c.ok) << c.what;
    if (size) {
      // One number checks both sides: 480 * 1000 + 270 is 480270, whereas values assigned by
      // position in the swapped record would give 270480.
      EXPECT_EQ(size->Width * 1000 + size->Height, 480270) << c.what;
    }
    // A refusal must come with a reason for the caller to log or show.
    if (!size) {
      EXPECT_FALSE(why.empty()) << c.what;
    }
  }
}

TEST_F(SelfiesTest, ARetakeReplacesAllThreeFilesAndAMissingFolderIsMadeAgain) {
  ASSERT_TRUE(Selfies::Write("MilestoneTower", Gradient(8, 6, 1)));
  ASSERT_TRUE(Selfies::WriteThumbnail("MilestoneTower", Gradient(2, 1, 1)));
  const auto firstPicture = Bytes(Selfies::GetPath("MilestoneTower"));

  ASSERT_TRUE(Selfies::Write("MilestoneTower", Gradient(4, 4, 9)));
  // The second thumbnail is smaller than the first, 3 bytes after 6, so a write that left the old
  // tail in place would fail the size check below.
  ASSERT_TRUE(Selfies::WriteThumbnail("MilestoneTower", Gradient(1, 1, 9)));
  EXPECT_NE(Bytes(Selfies::GetPath("MilestoneTower")), firstPicture);
  EXPECT_EQ(fs::file_size(Selfies::GetThumbnailPath("MilestoneTower")), 3u);
  EXPECT_EQ(Selfies::ReadMetadata(Selfies::GetThumbnailPath("MilestoneTower")), glm::ivec2(1, 1));
  // The texture starts at 1x1, and Read has to bring it to the picture's own size.
  Texture2D back(1, 1);
  ASSERT_TRUE(Selfies::Read("MilestoneTower", back));
  EXPECT_EQ(back.Width(), 4);
  EXPECT_EQ(back.GetRawTextureData(), Gradient(4, 4, 9).GetRawTextureData()) << "the PNG keeps the rows' order";
  EXPECT_EQ(fs::directory_iterator(Selfies::BasePath())->path().parent_path(), fs::path(Selfies::BasePath()));

  fs::remove_all(fs::path(DataDir()) / "selfies");
  // Exists has a side effect that callers may rely on: asking about a picture also restores the
  // folder.
  EXPECT_FALSE(Selfies::Exists("MilestoneTower"));
  EXPECT_TRUE(fs::is_directory(fs::path(DataDir()) / "selfies")) << "the query made the folder again";
}

TEST_F(SelfiesTest, NamesThatCouldLeaveTheFolderHaveNoPath) {
  // The length of 3 keeps the zero character inside the string; without it the name would end at
  // "a". Two dots in a row are refused even in the middle of a name, as in "x..y", while a single
  // dot is allowed.
  const std::string names[] = {"", "../save", "a/b", "a\\b", "..", std::string("a\0b", 3), "x..y"};
  for (const std::string& name : names) {
    EXPECT_EQ(Selfies::GetPath(name), "") << name;
    EXPECT_EQ(Selfies::GetThumbnailPath(name), "") << name;
    EXPECT_FALSE(Selfies::Write(name, Gradient(1, 1, 0))) << name;
    EXPECT_FALSE(Selfies::Exists(name)) << name;
  }
  EXPECT_TRUE(Selfies::ValidName("MilestoneArch"));
  EXPECT_TRUE(Selfies::ValidName("Milestone.Arch"));
  // None of the refused writes left a file behind.
  EXPECT_TRUE(fs::is_empty(Selfies::BasePath()));
}

TEST_F(SelfiesTest, TakenCountCountsPicturesOnDiskAndTotalSumsTheCatalogue) {
  Overlay("resources/Milestones.json", R"({"SerializeList": [
      {"SceneName": "None", "SelfieCount": 0}, {"SceneName": "One", "SelfieCount": 1},
      {"SceneName": "Two", "SelfieCount": 2}, {"SceneName": "Later", "SelfieCount": 1}]})");
  // The catalogue must be read again for the overlay to count. Its total is 0 + 1 + 2 + 1 = 4,
  // whatever has been taken.
  Milestones::Reload();
  struct Case {
    std::vector<std::string> written;
    int taken;
  } cases[] = {{{}, 0}, {{"One"}, 1}, {{"One", "Two"}, 2}, {{"None"}, 1}, {{"None", "One", "Two", "Later"}, 4},
               {{"Elsewhere"}, 0}};
  for (const Case& c : cases) {
    // Each case starts from an empty folder, otherwise the pictures of earlier cases would be
    // counted too.
    fs::remove_all(Selfies::BasePath());
    for (const std::string& scene : c.written) ASSERT_TRUE(Selfies::Write(scene, Gradient(1, 1, 0)));
    EXPECT_EQ(Selfies::TakenCount(), c.taken) << c.written.size();
    EXPECT_EQ(Selfies::Total(), 4);
  }
}

TEST_F(SelfiesTest, ReadFromPathReusesABufferLongEnoughAndGrowsAShortOneToTheFile) {
  const std::string path = (fs::path(DataDir()) / "ten").string();
  Put(path, std::vector<uint8_t>(10, 7));
  std::vector<uint8_t> small(4, 0), large(64, 0);
  const uint8_t* largeData = large.data();
  EXPECT_EQ(Selfies::ReadFromPath(path, small), 10u);
  EXPECT_EQ(small, std::vector<uint8_t>(10, 7));
  // The buffer keeps its size of 64 and its storage, so a caller must go by the returned length
  // and not by size(). Bytes from index 10 on are left from before.
  EXPECT_EQ(Selfies::ReadFromPath(path, large), 10u);
  EXPECT_EQ(large.size(), 64u);
  EXPECT_EQ(large.data(), largeData);
  EXPECT_EQ(large[9], 7);
  EXPECT_EQ(large[10], 0);
  // A missing file gives no value at all, which keeps it apart from a file of length 0.
  EXPECT_EQ(Selfies::ReadFromPath(path + "-missing", small), std::nullopt);
}

TEST_F(SelfiesTest, PicturesOfEveryKindAreReadAs8BitRgbFromTheBottomUpAndHugeOnesAreRefused) {
  struct Case {
    const char* what;
    std::vector<uint8_t> png;
    bool ok;
    // The rows handed to PngBytes run from the top, so the expected pixels list them in reverse. A
    // 16-bit channel keeps its high byte, alpha is dropped without blending, and grey is repeated
    // into all three channels.
    std::vector<uint8_t> pixels;  // bottom row first
  } cases[] = {
      {"RGB 2x3", PngBytes(2, 3, 8, 2, {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}, {13, 14, 15, 16, 17, 18}}), true,
       {13, 14, 15, 16, 17, 18, 7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6}},
      {"16-bit RGB", PngBytes(1, 2, 16, 2, {{0xab, 0, 0xcd, 0, 0xef, 0}, {1, 0, 2, 0, 3, 0}}), true, {1, 2, 3, 0xab, 0xcd, 0xef}},
      {"RGBA", PngBytes(2, 1, 8, 6, {{1, 2, 3, 99, 4, 5, 6, 99}}), true, {1, 2, 3, 4, 5, 6}},
      {"grey", PngBytes(2, 1, 8, 0, {{9, 200}}), true, {9, 9, 9, 200, 200, 200}},
      {"100000x100000", PngBytes(100000, 100000, 8, 2, {}), false, {}},
      {"9000x1", PngBytes(9000, 1, 8, 2, {}), false, {}},
      {"cut short", [] { auto b = PngBytes(2, 2, 8, 2, {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}}); b.resize(b.size() - 20); return b; }(), false, {}},
      {"not a PNG", {1, 2, 3}, false, {}},
  };
  for (const Case& c : cases) {
    // Starts at the wrong size on purpose, so the decoder has to size the buffer itself. The null
    // pointer means that this decoding has no cancel flag.
    std::vector<uint8_t> pixels(1);
    int w = 0, h = 0;
    std::string why;
    const auto result = SelfiePixels::DecodePng(c.png.data(), c.png.size(), pixels, w, h, nullptr, why);
    EXPECT_EQ(result == SelfiePixels::Result::Done, c.ok) << c.what << ": " << why;
    if (c.ok) {
      EXPECT_EQ(pixels, c.pixels) << c.what;
    }

    // The same bytes go through a file and Selfies::Read, which must agree with the decoder about
    // what is acceptable.
    Put(Selfies::GetPath("Case"), c.png);
    Texture2D texture(1, 1);
    EXPECT_EQ(Selfies::Read("Case", texture), c.ok) << c.what;
    if (c.ok) {
      EXPECT_EQ(texture.Format(), TextureFormat::RGB24) << c.what;
    }
  }
}

TEST_F(SelfiesTest, ACanceledDecodingStopsAfterARow) {
  const auto png = PngBytes(1, 3, 8, 2, {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}});
  // The flag is raised before the call, so the decoder meets it at its first check. The width
  // stays 0, so a canceled call reports no size.
  std::atomic<bool> canceled{true};
  std::vector<uint8_t> pixels;
  int w = 0, h = 0;
  std::string why;
  EXPECT_EQ(SelfiePixels::DecodePng(png.data(), png.size(), pixels, w, h, &canceled, why), SelfiePixels::Result::Canceled);
  EXPECT_EQ(w, 0);
}

TEST_F(SelfiesTest, ThumbnailSizesMustMatchTheFileAndStayInRange) {
  struct Case {
    int64_t w, h;
    size_t length;
    // The length has to be exactly w * h * 3, but agreement is not enough. 0x270 matches a length
    // of 0, and -4 * -2 * 3 matches 24, yet both are refused. A side may be 4096 long and no
    // longer, and the 64-bit sides keep 100000 * 100000 * 3 from overflowing.
    bool ok;
  } cases[] = {{480, 270, 388800, true}, {480, 270, 388799, false}, {480, 270, 388801, false},
               {0, 270, 0, false},       {-4, -2, 24, false},        {100000, 100000, 30000000000, false},
               {4096, 1, 12288, true},   {4097, 1, 12291, false}};
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(SelfiePixels::ThumbnailFits(c.w, c.h, c.length, why), c.ok) << c.w << "x" << c.h << " " << c.length;
  }
}

TEST_F(SelfiesTest, SharingCopiesThePictureAndItsTextToANewFolderEachTime) {
  ASSERT_TRUE(Selfies::Write("MilestoneArch", Gradient(3, 2, 4)));
  // Share returns the folder it made, or an empty string when there is no picture to copy.
  const std::string first = ShareSheet::Share(Selfies::GetPath("MilestoneArch"), "My lander! #Quor");
  const std::string second = ShareSheet::Share(Selfies::GetPath("MilestoneArch"), "again");
  ASSERT_FALSE(first.empty());
  ASSERT_NE(first, second);
  EXPECT_EQ(fs::path(first).parent_path(), fs::path(DataDir()) / "shared");
  EXPECT_EQ(Bytes(first + "/MilestoneArch.png"), Bytes(Selfies::GetPath("MilestoneArch")));
  const auto text = Bytes(first + "/text.txt");
  EXPECT_EQ(std::string(text.begin(), text.end()), "My lander! #Quor");
  EXPECT_TRUE(log.Contains("Shared MilestoneArch.png"));

  EXPECT_EQ(ShareSheet::Share(Selfies::GetPath("Missing"), "x"), "");
  Sharing::Share("", "nothing");
  // Still two entries, so the two failed shares left no folder behind.
  EXPECT_EQ(Files::List((fs::path(DataDir()) / "shared").string()).size(), 2u);
}

}  // namespace quor::testing::selfies
