/*
 * Loads the game scene and the default world under a fixed camera, then checks the templates,
 * platform 1 and the rendered picture. LoadWorld does the shared setup: it loads the scene, ties
 * the world's view to the camera and runs frames until the terrain and platform 1 are there. The
 * picture test runs the same setup with an offscreen engine, reads the pixels back and judges them
 * by counts and averages rather than against a stored image, so small rendering differences do not
 * fail it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include <glm/gtx/component_wise.hpp>

#include "core/Jobs.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/render/Window.h"
#include "platform/storage/Files.h"
#include "support/EngineTest.h"
#include "world/CameraView.h"
#include "world/Platform.h"
#include "world/PlatformGenerator.h"
#include "world/WorldCustomizer.h"
#include "world/WorldGenerator.h"
#include "core/Game.h"

namespace quor::testing::world {
namespace {

// The world as the game scene holds it, seen by a camera standing where the game's would
// over platform 1.
constexpr const char* WorldScene = R"({"objects": [
  {"name": "Jobs", "components": [{"type": "Jobs"}]},
  {"name": "Game", "components": [{"type": "Game", "DefaultPlatform": {"template": "DefaultPlatform"}}]},
  {"name": "Camera", "position": [11, 7.5, -30], "rotation": [6, 0, 0],
   "components": [{"type": "quor.Camera", "FieldOfView": 40, "FarClipPlane": 1500, "BackgroundColor": "#8fc0e6ff"}]},
  {"name": "Sun", "rotation": [40, -35, 0],
   "components": [{"type": "quor.Light", "Type": 0, "Color": "#fff2dcff", "Intensity": 0.85},
                  {"type": "quor.Light", "Type": 1, "Color": "#9fb0ccff", "Intensity": 0.45}]},
  {"template": "WorldGenerator"}
]})";

class WorldLookTest : public EngineTest {
 protected:
  // Looks at the world through `camera`: what it sees of each depth.
  static void ViewThrough(Camera& camera) {
    // The stored function refers to the camera itself and reads its place on each call, so the
    // camera must outlive its use.
    CameraView::Stretch = [&camera](float z) -> std::optional<std::pair<float, float>> {
      // Depth is counted along world z: with the camera at z -30, the plane z = 0 has depth 30.
      const float depth = z - camera.GetTransform().Position().z;
      // Nothing is visible at or before the near plane, so there is no stretch to give.
      if (depth <= camera.NearClipPlane) return std::nullopt;
      // The limits start inside out, so the first corner replaces both.
      float lo = 1e9f, hi = -1e9f;
      // All four corners of the view are tried, since a turned camera may have its outermost x in
      // any of them.
      for (float u : {0.0f, 1.0f}) {
        for (float v : {0.0f, 1.0f}) {
          const float x = camera.ViewportToWorldPoint({u, v, depth}).x;
          lo = std::min(lo, x);
          hi = std::max(hi, x);
        }
      }
      return std::pair{lo, hi};
    };
  }

  // Loads the world and waits until the terrain in view is built and platform 1 placed.
  WorldGenerator* LoadWorld() {
    Scene("WorldShot", WorldScene);
    // This scene goes first: the camera and the generator looked up below are in it.
    engine().Scenes().LoadNow("WorldShot");
    engine().Scenes().LoadNow("DefaultWorld");
    ViewThrough(*Object::FindFirst<Camera>());
    auto* look = Object::FindFirst<WorldCustomizer>();
    ::Game::Instance().SetCurrentCustomizer(look);
    auto* world = &WorldGenerator::Instance();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // When the time runs out the world is returned as it is, so each test checks platform 1 itself
    // before using it.
    while (std::chrono::steady_clock::now() < until && !(world->TerrainReady() && world->GetInstance(1))) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return world;
  }
};

TEST_F(WorldLookTest, TheDefaultWorldAndItsTemplatesLoad) {
  for (const char* name : {"DefaultPlatform", "DefaultCoin", "DefaultFloat", "DefaultPlant", "DefaultSmallPlant",
                           "WorldGenerator"}) {
    // An EXPECT goes on after a failure, so one run names all missing templates.
    EXPECT_NE(engine().GetTemplates().Get(name), nullptr) << name;
  }
  WorldGenerator* world = LoadWorld();
  EXPECT_EQ(log.Errors(), 0);
  ASSERT_NE(world->GetInstance(1), nullptr);
  const Platform* platform = world->GetInstance(1)->GetComponent<Platform>();
  ASSERT_NE(platform, nullptr);
  EXPECT_EQ(platform->Index, 1);
  EXPECT_TRUE(platform->SupplyBox && platform->VerticalColumn && platform->LeftColumn && platform->RightColumn);
  EXPECT_EQ(platform->LightSequence.size(), 3u);
  // The deck is the template's first collider: the lander stands on its top, the pivot.
  const Collider* deck = world->Prefab()->GetComponentInChildren<Collider>(true);
  ASSERT_NE(deck, nullptr);
  EXPECT_FLOAT_EQ(deck->GetBounds().Max().y, world->Prefab()->GetTransform().Position().y);
  // Compared without tolerance: the instance must stand exactly where the generator says.
  EXPECT_EQ(world->GetInstance(1)->GetTransform().Position(), world->GetInstancePosition(1));
}

class WorldScreenshotTest : public WorldLookTest {
 protected:
  static constexpr int Width = 640, Height = 360;
  EngineConfig Config() const override { return Offscreen(Width, Height); }
};

// Around platform 1 the default world shows sky above, terrain below in a handful of
// palette colours, and smooth shading rather than speckle.
TEST_F(WorldScreenshotTest, AroundPlatformOneItLooksLikeALandscape) {
  if (!engine().Module<Window>()) GTEST_SKIP() << "No OpenGL here: " << Window::OpenError();
  WorldGenerator* world = LoadWorld();
  ASSERT_NE(world->GetInstance(1), nullptr);
  Frames(2);
  RenderTexture::SetActive(nullptr);
  const std::vector<uint8_t> rgb = Graphics::ReadPixels({0, 0, Width, Height}, 3);
  // The pixel lookup below has no bounds check and relies on this size, 640 * 360 * 3 = 691200
  // bytes.
  ASSERT_EQ(rgb.size(), static_cast<size_t>(Width * Height * 3));

  Texture2D picture(Width, Height, TextureFormat::RGB24);
  picture.LoadRawTextureData(rgb);
  const auto png = picture.EncodeToPng();
  // Written before the colour checks, so a run that fails them still leaves its picture to look
  // at.
  Files::WriteAtomic((std::filesystem::current_path() / "world-platform1.png").string(), std::string(png.begin(), png.end()));

  const auto pixel = [&](int x, int y) {
    // Three bytes a pixel, row after row: pixel (2, 1) starts at (640 + 2) * 3 = 1926.
    const size_t at = (static_cast<size_t>(y) * Width + static_cast<size_t>(x)) * 3;
    return glm::ivec3(rgb[at], rgb[at + 1], rgb[at + 2]);
  };
  // The camera's BackgroundColor in WorldScene; the two must change together.
  const glm::ivec3 sky(0x8f, 0xc0, 0xe6);
  const auto isSky = [&](glm::ivec3 c) { return glm::all(glm::lessThanEqual(glm::abs(c - sky), glm::ivec3(3))); };
  int skyTop = 0, skyBottom = 0, speckle = 0;
  std::map<int, int> colours;
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) {
      const glm::ivec3 c = pixel(x, y);
      if (y >= Height * 9 / 10 && isSky(c)) ++skyTop;  // rows run bottom up
      if (y < Height * 3 / 10 && isSky(c)) ++skyBottom;
      if (x > 0) speckle += glm::compAdd(glm::abs(c - pixel(x - 1, y)));
      // Each channel falls into one of 8 levels, so near shades share a bucket: the sky (143, 192,
      // 230) gives 4, 6, 7 and the key 311.
      ++colours[(c.r / 32) * 64 + (c.g / 32) * 8 + c.b / 32];
    }
  }
  // A tenth of the picture is 23040 pixels. The top tenth must be more than 80% sky, and the
  // bottom three tenths, 69120 pixels, less than 10% (6912).
  const int band = Width * Height / 10;
  EXPECT_GT(skyTop, band * 8 / 10) << "sky above";
  EXPECT_LT(skyBottom, band * 3 / 10) << "ground below";
  EXPECT_LT(static_cast<double>(speckle) / (Width * Height * 3), 6.0) << "smooth shading";
  int common = 0;
  // Adds one for each bucket that covers more than 1% of the picture, 2304 pixels.
  for (auto [colour, count] : colours) common += count > Width * Height / 100;
  EXPECT_GE(common, 4) << "several palette colours";

  // Platform 1 stands in the picture, lit in its deck colour.
  const glm::vec3 deck = Object::FindFirst<Camera>()->WorldToScreenPoint(world->GetInstancePosition(1) + glm::vec3(0, -0.25f, -1.0f));
  // Must hold before the lookup, which would otherwise read outside the picture.
  ASSERT_TRUE(deck.x > 0 && deck.x < Width && deck.y > 0 && deck.y < Height);
  const glm::ivec3 at = pixel(static_cast<int>(deck.x), static_cast<int>(deck.y));
  // The three channels together must exceed 450, an average of 150 each.
  EXPECT_GT(glm::compAdd(at), 3 * 150) << at.r << " " << at.g << " " << at.b;
}

}  // namespace
}  // namespace quor::testing::world
