/*
 * Runs the selfie gallery of the real GUI scene over made-up milestones and picture files, and
 * checks the layout, the box each cell shows, and how loads start, cancel and reuse textures. A
 * test writes its catalogue, progress and files first and then calls Open, which loads the scene
 * and waits until the gallery is shown. With a Jobs object in the scene the files are read on the
 * job thread, so results need both LetJobsCatchUp and a frame or more to reach a cell. Tests that
 * try several cases call Restart between them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "collection/SelfieGalleryItemRenderer.h"
#include "collection/SelfieGalleryItemView.h"
#include "collection/SelfieGalleryResizeItem.h"
#include "collection/SelfieGalleryView.h"
#include "collection/SelfieMetadata.h"
#include "collection/SelfieView.h"
#include "collection/Selfies.h"
#include "core/Jobs.h"
#include "core/Milestones.h"
#include "core/SaveGame.h"
#include "interface/Gui.h"
#include "interface/GuiButton.h"
#include "interface/GuiScroll.h"
#include "interface/GuiViews.h"
#include "interface/TextSource.h"
#include "platform/app/Application.h"
#include "platform/render/Texture2D.h"
#include "support/BootFromSplash.h"
#include "support/EngineTest.h"
#include "support/PngBytes.h"

namespace quor::testing::selfiegallery {

namespace fs = std::filesystem;

// The real GUI scene over a catalogue of `count` milestones with selfie spots on
// platforms 10, 20, 30...; headless, so cells load when the GUI camera's frustum holds them.
class SelfieGalleryTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SaveGame::Forget();
  }
  // Milestones are named M0, M1 and so on, on platform 10 times the index plus one, so M1 is on
  // 20. Those without a spot come last, with a selfie count of 0.
  void Catalogue(int count, int withoutSpots = 0) {
    std::string list;
    for (int i = 0; i < count + withoutSpots; ++i) {
      list += std::string(i ? "," : "") + R"({"SceneName": "M)" + std::to_string(i) + R"(", "SelfieCount": )" +
              (i < count ? "1" : "0") + R"(, "Platform": )" + std::to_string(10 * (i + 1)) + "}";
    }
    Overlay("resources/Milestones.json", R"({"SerializeList": [)" + list + "]}");
    Milestones::Reload();
  }
  SelfieGalleryView& Open(bool withJobs = false) {
    if (withJobs) {
      // The Jobs object is in place before the GUI loads, so it is there when the first cells ask
      // for their pictures.
      Scene("JobsOnly", R"({"objects": [{"name": "Jobs", "components": [{"type": "Jobs"}]}]})");
      SceneManager::Get().LoadAdditive("JobsOnly");
    }
    SceneManager::Get().LoadAdditive("Gui");
    FramesWhileLoading("Gui");
    Frames(2);
    auto* gallery = Gui::Views()->SelfieGallery.Get();
    // An EXPECT, since gtest's ASSERT cannot be used in a function that returns a value.
    EXPECT_NE(gallery, nullptr);
    gallery->ShowAnimated();
    // Long enough for the opening to end and the cells in view to start loading.
    Frames(40);
    return *gallery;
  }
  static void Put(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
  }
  // The picture is four times the thumbnail each way, so the width of a texture tells which file
  // it came from: 4 for the thumbnail, 16 for the picture.
  static void WriteSet(const std::string& scene, int w, int h) {
    Texture2D picture(w * 4, h * 4, TextureFormat::RGB24), thumb(w, h, TextureFormat::RGB24);
    ASSERT_TRUE(Selfies::Write(scene, picture));
    ASSERT_TRUE(Selfies::WriteThumbnail(scene, thumb));
  }
};

TEST_F(SelfieGalleryTest, CellsFillTwoRowsInCatalogueOrderAndTheContentIsOneColumnWiderThanThem) {
  // Two rows make the columns half the cells, rounded up: 11 cells need 6 columns, and a single
  // cell still takes one.
  struct Case {
    int cells, columns;
  } cases[] = {{11, 6}, {2, 1}, {1, 1}};
  for (const Case& c : cases) {
    Restart();
    Catalogue(c.cells, 3);
    SelfieGalleryView& gallery = Open();
    ASSERT_EQ(gallery.Items.size(), static_cast<size_t>(c.cells)) << "milestones without a spot get no cell";
    const glm::vec2 sep = gallery.ItemSeparation;
    // The horizontal step follows the screen's aspect, so the expected positions are worked out
    // from it and not written as fixed numbers.
    EXPECT_FLOAT_EQ(sep.x, sep.y * static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height()));
    const glm::vec3 first = gallery.Items[0]->GetTransform().LocalPosition();
    for (int k = 0; k < c.cells; ++k) {
      // Measured from the first cell, which leaves the place of the whole grid out of the check.
      // Cells fill a column downwards before the next one: cell 5 is in column 2, second row.
      const glm::vec3 at = gallery.Items[static_cast<size_t>(k)]->GetTransform().LocalPosition() - first;
      EXPECT_NEAR(at.x, sep.x * static_cast<float>(k / 2), 1e-4f) << k;
      EXPECT_NEAR(at.y, -sep.y * static_cast<float>(k % 2), 1e-4f) << k;
      EXPECT_EQ(gallery.Items[static_cast<size_t>(k)]->Milestone->SceneName, "M" + std::to_string(k));
    }
    // With 11 cells the content is 7 steps wide for 6 columns.
    EXPECT_NEAR(gallery.Scroll->ContentSize.x, sep.x * static_cast<float>(c.columns + 1), 1e-4f) << c.cells;
  }
}

TEST_F(SelfieGalleryTest, EachCellShowsItsPictureTheSkippedBoxOrTheEmptyBox) {
  using Box = SelfieGalleryItemView::Box;
  struct Case {
    const char* what;
    int platform;  // of the cell's milestone, the best being 20
    bool picture;
    int loop;
    Box box;
  } cases[] = {
      {"taken", 20, true, 0, Box::Picture},
      {"taken earlier", 10, true, 0, Box::Picture},
      {"passed without one", 10, false, 0, Box::Skipped},
      {"on the best platform without one", 20, false, 0, Box::Empty},
      {"ahead, with a file left from an earlier game", 30, true, 0, Box::Empty},
      {"ahead, on a later loop", 30, false, 1, Box::Skipped},
      {"ahead with a file, on a later loop", 30, true, 1, Box::Picture},
  };
  // What a cell shows depends on the best platform, the loop and the file together. On the first
  // loop a file for a platform not reached yet is ignored; on a later loop every platform counts
  // as passed, so the file is shown, or the skipped box without one.
  for (const Case& c : cases) {
    Restart();
    // Files on disk would outlast the case that wrote them, so they are removed by hand.
    fs::remove_all(Selfies::BasePath());
    Catalogue(3);
    SaveGame::Instance().SetMaxLanderPlatform(20);
    SaveGame::Instance().SetLoop(c.loop);
    // Turns the platform back into the catalogue's index: 20 gives 1, so M1.
    const std::string scene = "M" + std::to_string(c.platform / 10 - 1);
    if (c.picture) WriteSet(scene, 4, 2);
    SelfieGalleryView& gallery = Open();
    SelfieGalleryItemView& cell = *gallery.Items[static_cast<size_t>(c.platform / 10 - 1)];
    EXPECT_EQ(cell.ShownBox(), c.box) << c.what;
    if (c.box == Box::Picture) {
      ASSERT_TRUE(cell.ShownTexture()) << c.what;
      EXPECT_EQ(cell.ShownTexture()->Width(), 4) << c.what;
    }
    // A skipped cell can be pressed as well as one with a picture; the empty box has no action.
    EXPECT_EQ(static_cast<bool>(cell.Button->Click), c.box != Box::Empty) << c.what;
    const auto* title = cell.Title.Get();
    // The title goes by the best platform alone. On a later loop the cell on platform 30 may show
    // a picture, yet its title is still "--".
    EXPECT_EQ(title->ActualText() == "--", c.platform > 20) << c.what << ": " << title->ActualText();
  }
}

TEST_F(SelfieGalleryTest, HostileFilesShowTheEmptyBoxAndTheJobThreadGoesOn) {
  using Box = SelfieGalleryItemView::Box;
  // Gives the size record as a vector, so a case can also hold a record that Encode would not
  // produce.
  const auto record = [](int w, int h) {
    const auto r = SelfieMetadata::Encode(w, h);
    return std::vector<uint8_t>(r.begin(), r.end());
  };
  // A 4x2 thumbnail takes 24 bytes, three for each pixel, so the first case is one byte short.
  // Where a thumbnail exists but is bad the cell stays empty, although the picture beside it can
  // be read; the picture is used only when there is no thumbnail.
  struct Case {
    const char* what;
    std::vector<uint8_t> thumbnail, meta, png;  // empty: no such file
    Box box;
    int width;
  } cases[] = {
      {"a truncated thumbnail", std::vector<uint8_t>(4 * 2 * 3 - 1), record(4, 2), PngBytes(1, 1, 8, 2, {{1, 2, 3}}), Box::Empty, 0},
      {"a size record larger than the file", std::vector<uint8_t>(24), record(400, 200), PngBytes(1, 1, 8, 2, {{1, 2, 3}}), Box::Empty, 0},
      {"a size record cut short", std::vector<uint8_t>(24), {2, 2, 0}, PngBytes(1, 1, 8, 2, {{1, 2, 3}}), Box::Empty, 0},
      {"a 100000x100000 size record", std::vector<uint8_t>(24), record(100000, 100000), PngBytes(1, 1, 8, 2, {{1, 2, 3}}), Box::Empty, 0},
      {"no thumbnail, a 16-bit picture", {}, {}, PngBytes(2, 1, 16, 2, {std::vector<uint8_t>(12, 9)}), Box::Picture, 2},
      {"no thumbnail, a 100000x100000 picture header", {}, {}, PngBytes(100000, 100000, 8, 2, {}), Box::Empty, 0},
      {"no thumbnail, a picture that is not one", {}, {}, {1, 2, 3}, Box::Empty, 0},
  };
  for (const Case& c : cases) {
    Restart();
    fs::remove_all(Selfies::BasePath());
    Catalogue(2);
    SaveGame::Instance().SetMaxLanderPlatform(20);
    Put(Selfies::GetPath("M0"), c.png);
    if (!c.thumbnail.empty()) Put(Selfies::GetThumbnailPath("M0"), c.thumbnail);
    if (!c.meta.empty()) Put(Selfies::GetThumbnailPath("M0") + ".meta", c.meta);
    // A good set for the second cell. Its width of 3 proves that the job thread went on after the
    // bad file.
    WriteSet("M1", 3, 3);
    SelfieGalleryView& gallery = Open(true);
    // Each round runs a frame and then lets the jobs finish, until neither cell is loading. The
    // limit of 20 makes a stuck load fail the checks instead of hanging the test.
    for (int i = 0; i < 20 && (gallery.Items[0]->Loading || gallery.Items[1]->Loading); ++i) {
      Frames(1);
      LetJobsCatchUp();
    }
    EXPECT_EQ(gallery.Items[0]->ShownBox(), c.box) << c.what;
    // A width of 0 marks the cases without a texture to measure.
    if (c.width) {
      EXPECT_EQ(gallery.Items[0]->ShownTexture()->Width(), c.width) << c.what;
    }
    EXPECT_EQ(gallery.Items[1]->ShownTexture()->Width(), 3) << c.what << ": the next load still ran";
  }
}

TEST_F(SelfieGalleryTest, ACellLeavingViewCancelsItsLoadAndACellReportedTwiceHasOneLoader) {
  Catalogue(2);
  SaveGame::Instance().SetMaxLanderPlatform(20);
  WriteSet("M0", 4, 2);
  SelfieGalleryView& gallery = Open(true);
  // The jobs finish reading first; the frames after that hand the result to the cell.
  LetJobsCatchUp();
  Frames(2);
  SelfieGalleryItemView& cell = *gallery.Items[0];
  ASSERT_EQ(cell.ShownTexture()->Width(), 4);
  EXPECT_EQ(gallery.Loaders().size(), 1u);
  gallery.Load(cell);
  EXPECT_EQ(gallery.Loaders().size(), 1u) << "reported visible twice, still one loader";

  gallery.Unload(cell);
  EXPECT_TRUE(gallery.Loaders().empty());
  EXPECT_EQ(cell.ShownTexture(), gallery.TransparentTexture);
  ASSERT_EQ(gallery.TexturePool().size(), 1u) << "its texture went back to the pool";
  // Kept only to compare addresses at the end; the pool still owns the texture.
  const Texture2D* pooled = gallery.TexturePool()[0].get();

  // Held up on the job thread, the next load is canceled before it is read.
  std::mutex m;
  std::condition_variable cv;
  bool go = false;
  // Blocks the job thread until go is set, so the next load is sure to be waiting when it is
  // canceled. The job holds m, cv and go by reference, so they must outlive it.
  Jobs::Instance().AddJob([&] {
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return go; });
  });
  gallery.Load(cell);
  ASSERT_EQ(gallery.Loaders().size(), 1u);
  // Taken before Unload, which removes the entry from the list while its flags are still read
  // below.
  const auto load = gallery.Loaders()[0];
  gallery.Unload(cell);
  EXPECT_TRUE(load->Canceled.load());
  {
    // The flag is set under the mutex the job waits with, so the wake-up cannot slip in between
    // its test of go and its wait.
    std::lock_guard lock(m);
    go = true;
  }
  cv.notify_all();
  LetJobsCatchUp();
  Frames(3);
  EXPECT_FALSE(load->Loading.load());
  EXPECT_EQ(cell.ShownTexture(), gallery.TransparentTexture) << "a canceled load leaves its cell alone";
  // The canceled load neither used up the pooled texture nor left another one behind.
  EXPECT_EQ(gallery.TexturePool().size(), 1u);

  gallery.Load(cell);
  LetJobsCatchUp();
  Frames(2);
  EXPECT_EQ(cell.ShownTexture().get(), pooled) << "the same size takes the pooled texture";
}

TEST_F(SelfieGalleryTest, AFileRemovedSinceItsCellLoadedShowsTheEmptyBoxOnOpening) {
  Catalogue(1);
  SaveGame::Instance().SetMaxLanderPlatform(20);
  WriteSet("M0", 4, 2);
  SelfieGalleryView& gallery = Open();
  SelfieGalleryItemView& cell = *gallery.Items[0];
  ASSERT_EQ(cell.ShownBox(), SelfieGalleryItemView::Box::Picture);
  auto* view = Gui::Views()->Selfie.Get();
  cell.Button->Click();
  Frames(2);
  EXPECT_TRUE(view->Visible);
  ASSERT_TRUE(view->ShownPicture());
  // The view shows the full picture, 16 wide, and not the cell's 4 wide thumbnail.
  EXPECT_EQ(view->ShownPicture()->Width(), 16);
  view->RetakeButton->Click();
  Frames(30);
  EXPECT_FALSE(view->Visible) << "without a retake action, Retake only closes the view";

  // Only the picture is removed. The cell still shows its thumbnail, so the loss comes to light
  // when the press tries to open the file.
  fs::remove(Selfies::GetPath("M0"));
  cell.Button->Click();
  Frames(2);
  EXPECT_EQ(cell.ShownBox(), SelfieGalleryItemView::Box::Empty);
  EXPECT_FALSE(view->Visible);
}

TEST_F(SelfieGalleryTest, ABoxStretchesFromTheContentsLeftEdgeToTheAspect) {
  Catalogue(1);
  SelfieGalleryView& gallery = Open();
  SelfieGalleryItemView& cell = *gallery.Items[0];
  cell.UpdateAspect(2.0f);
  const float left = cell.Content->GetTransform().Position().x;
  SelfieGalleryResizeItem& box = *cell.EmptyBox;
  // The two right bones are the box's upper and lower corners, so their distance gives its height
  // in world units.
  const float height = std::abs(box.EmptyBoxRightBones[0]->GetTransform().Position().y -
                                box.EmptyBoxRightBones[1]->GetTransform().Position().y);
  // At aspect 2 the box is two heights wide, counted from the content's left edge, which stays in
  // place.
  EXPECT_NEAR(box.EmptyBoxRightBones[0]->GetTransform().Position().x, left + 2.0f * height, 1e-4f);
  EXPECT_NEAR(box.EmptyBoxRightBones[1]->GetTransform().Position().x, left + 2.0f * height, 1e-4f);
  // The centre lies half the width from the left edge, which at this aspect is exactly one height.
  EXPECT_NEAR(box.EmptyBoxCenter->GetTransform().Position().x, left + height, 1e-4f);
  EXPECT_NEAR(cell.Content->GetTransform().LocalScale().x, 2.0f * cell.Content->GetTransform().LocalScale().y, 1e-4f);
}

}  // namespace quor::testing::selfiegallery
