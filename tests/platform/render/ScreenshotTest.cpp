/*
 * Renders small scenes into an offscreen window and compares single pixels with colours worked out
 * from the scene. The fixture chooses between a drawing and a headless engine through Config, and
 * skips the tests where no window can be opened. Most cases load a scene, change one thing, run a
 * frame, ask the camera where a world point lands and read that pixel back. The pixels come from
 * whichever render target is active, so a case that reads a texture makes it active first and
 * releases it afterwards.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/app/Application.h"

#include "platform/render/Camera.h"
#include "platform/render/DebugLines.h"
#include "platform/render/Graphics.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/render/Window.h"
#include "support/EngineTest.h"

namespace glm {
// GoogleTest finds this through the argument's namespace, which is why it sits in glm. Without it
// a failed colour check would print raw bytes.
inline void PrintTo(const ivec3& c, std::ostream* os) { *os << "(" << c.x << ", " << c.y << ", " << c.z << ")"; }
}  // namespace glm

namespace quor::testing {
namespace {

// A box in front of a camera, lit straight on: its front face shows the box colour
// times (ambient + sun) = (1, 0.5, 0.25) x 0.8.
constexpr const char* BoxScene = R"({"objects": [
  {"name": "Camera", "position": [0, 0, -5],
   "components": [{"type": "quor.Camera", "FieldOfView": 60, "BackgroundColor": "#0000ffff"}]},
  {"name": "Sun", "components": [{"type": "quor.Light", "Type": 0, "Intensity": 0.6}, {"type": "quor.Light", "Type": 1, "Intensity": 0.2}]},
  {"name": "Box", "scale": 2, "components": [{"type": "quor.MeshRenderer", "Mesh": "Box", "Material": "TestOrange"}]}
]})";

// The same blue as the BackgroundColor in BoxScene.
const glm::ivec3 Background(0, 0, 255);
// 255 x 0.8 = 204 for the full red channel, then a half and a quarter of that.
const glm::ivec3 LitOrange(204, 102, 51);

// Runs on OpenGL offscreen: Mesa's llvmpipe through SDL's offscreen driver in CI.
class ScreenshotTest : public EngineTest {
 protected:
  static constexpr int Width = 64, Height = 48;

  // The engine is started from these values, so gpu_ has to hold its final value before a start or
  // restart.
  EngineConfig Config() const override {
    EngineConfig c;
    c.headless = gpu_ == false;
    c.offscreen = true;
    c.width = Width;
    c.height = Height;
    return c;
  }

  void SetUp() override {
    EngineTest::SetUp();
    // The window module is missing when OpenGL could not be opened. Skipping here keeps the test
    // body from running, so the cases may assume a window.
    if (!engine().Module<Window>()) GTEST_SKIP() << "No OpenGL here: " << Window::OpenError();
    Overlay("resources/materials/TestOrange.json", R"({"shader": "Lit/VertexColor", "properties": {"_Color": [1, 0.5, 0.25, 1]}})");
    Overlay("resources/materials/TestFlat.json", R"({"shader": "Unlit/Color", "properties": {"_Color": "#20c040ff"}})");
  }

  void Headless() {
    // Set before the restart, which builds the engine from Config. Objects found earlier belong to
    // the old engine and have to be looked up again.
    gpu_ = false;
    Restart();
  }

  static glm::ivec3 PixelOf(const std::vector<uint8_t>& rgb, int width, glm::ivec2 p) {
    // Rows follow each other without padding, three bytes to a pixel. In a picture 32 wide, pixel
    // (16, 16) starts at byte (16 x 32 + 16) x 3 = 1584.
    const size_t at = (static_cast<size_t>(p.y) * static_cast<size_t>(width) + static_cast<size_t>(p.x)) * 3;
    return {rgb[at], rgb[at + 1], rgb[at + 2]};
  }

  glm::ivec3 ScreenPixel(glm::ivec2 p) {
    // With no texture active, ReadPixels reads the screen. Any render texture that was active
    // stays released afterwards.
    RenderTexture::SetActive(nullptr);
    return PixelOf(Graphics::ReadPixels({0, 0, Width, Height}, 3), Width, p);
  }

  // Dropping the fraction gives the pixel that contains the point.
  static glm::ivec2 Pixel(const glm::vec3& screen) { return {static_cast<int>(screen.x), static_cast<int>(screen.y)}; }

  bool gpu_ = true;
};

// The tolerance applies to each channel separately, and 0 asks for the exact colour.
MATCHER_P2(ColorNear, expected, tolerance, "") {
  const glm::ivec3 d = glm::abs(arg - expected);
  return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
}

TEST_F(ScreenshotTest, DrawsTheSceneWhereTheCameraMathsSaysItIs) {
  Scene("Box", BoxScene);
  engine().Scenes().LoadNow("Box");
  Frames(2);
  EXPECT_EQ(Screen::Width(), Width);
  auto* camera = Object::FindFirst<Camera>();

  // The front face's centre and its upper right corner, as the camera sees them.
  const glm::vec3 centre = camera->WorldToScreenPoint({0, 0, -1});
  // The mesh is one unit wide and scaled by 2, so its faces lie one unit from the centre, and the
  // front one is at z = -1.
  const glm::vec3 corner = camera->WorldToScreenPoint({1, 1, -1});
  EXPECT_THAT(ScreenPixel(Pixel(centre)), ColorNear(LitOrange, 2));
  // Two pixels inside the corner and two outside leave room for how the edge is rounded to pixels.
  EXPECT_THAT(ScreenPixel(Pixel(corner) - glm::ivec2(2)), ColorNear(LitOrange, 2));
  EXPECT_THAT(ScreenPixel(Pixel(corner) + glm::ivec2(2)), ColorNear(Background, 0));
  EXPECT_THAT(ScreenPixel({0, 0}), ColorNear(Background, 0));
  EXPECT_THAT(ScreenPixel({Width - 1, Height - 1}), ColorNear(Background, 0));
  EXPECT_TRUE(Object::FindFirst<MeshRenderer>()->IsVisible());
  // Kept by value, as are the two screen points, so they can be compared after the restart has
  // replaced the camera.
  const glm::mat4 viewProjection = camera->ProjectionMatrix() * camera->WorldToCameraMatrix();

  // The same scene without a GPU: nothing drawn, the same answers.
  Headless();
  Scene("Box", BoxScene);
  engine().Scenes().LoadNow("Box");
  Frames(2);
  EXPECT_FALSE(Graphics::Device()->DrawsPixels());
  auto* headless = Object::FindFirst<Camera>();
  EXPECT_EQ(headless->WorldToScreenPoint({0, 0, -1}), centre);
  EXPECT_EQ(headless->WorldToScreenPoint({1, 1, -1}), corner);
  EXPECT_EQ(headless->ProjectionMatrix() * headless->WorldToCameraMatrix(), viewProjection);
  // Visibility is worked out even when nothing is drawn, so game code relying on it behaves the
  // same without a GPU.
  EXPECT_TRUE(Object::FindFirst<MeshRenderer>()->IsVisible());
  // A device that draws nothing reads back as black.
  EXPECT_THAT(ScreenPixel(Pixel(centre)), ColorNear(glm::ivec3(0), 0));
}

TEST_F(ScreenshotTest, DebugLinesShowOverTheWorldForOneFrameWhereTheWorldDoesNotHideThem) {
  Scene("Box", BoxScene);
  engine().Scenes().LoadNow("Box");
  Frames(2);
  auto* camera = Object::FindFirst<Camera>();
  // Through the middle of a row of pixels, so that one-pixel lines fall on it.
  const float row = Height / 2.0f + 0.5f;
  // One line before the box and one behind it, across the whole view.
  const glm::vec3 nearLeft = camera->ScreenToWorldPoint({0, row, 2}), nearRight = camera->ScreenToWorldPoint({Width, row, 2});
  // The third coordinate is the distance from the camera. The camera is at z = -5 and the box
  // spans -1 to 1, so the box lies 4 to 6 away: the line at 2 is before it and this one at 9
  // behind it.
  const glm::vec3 farLeft = camera->ScreenToWorldPoint({0, row + 8, 9}), farRight = camera->ScreenToWorldPoint({Width, row + 8, 9});
  DebugLines::Add(nearLeft, nearRight, {0, 1, 0, 1});
  DebugLines::Add(farLeft, farRight, {1, 1, 1, 1});
  Frames(1);
  const glm::ivec3 green(0, 255, 0), white(255, 255, 255);
  EXPECT_THAT(ScreenPixel({Width / 2, static_cast<int>(row)}), ColorNear(green, 2)) << "in front of the box";
  EXPECT_THAT(ScreenPixel({2, static_cast<int>(row) + 8}), ColorNear(white, 2)) << "beside the box";
  EXPECT_THAT(ScreenPixel({Width / 2, static_cast<int>(row) + 8}), ColorNear(LitOrange, 2)) << "hidden by the box";
  // No line is added for this frame, so the lit box shows again where the green one was.
  Frames(1);
  EXPECT_THAT(ScreenPixel({Width / 2, static_cast<int>(row)}), ColorNear(LitOrange, 2)) << "gone the next frame";
}

TEST_F(ScreenshotTest, MirroredObjectsKeepTheirOutsideFaces) {
  Scene("Box", BoxScene);
  engine().Scenes().LoadNow("Box");
  // A negative scale on one axis turns the winding of every triangle around. Unless culling allows
  // for that, the near faces would be dropped and the inside of the box shown.
  Object::FindByName("Box")->GetTransform().SetLocalScale({-2, 2, 2});
  Frames(1);
  const glm::vec3 centre = Object::FindFirst<Camera>()->WorldToScreenPoint({0, 0, -1});
  EXPECT_THAT(ScreenPixel(Pixel(centre)), ColorNear(LitOrange, 2));
}

TEST_F(ScreenshotTest, CameraRendersOnDemandIntoATextureThatReadsBack) {
  Scene("Box", BoxScene);
  engine().Scenes().LoadNow("Box");
  auto* camera = Object::FindFirst<Camera>();
  // A disabled camera is left out of the normal frame, so the picture can only come from the
  // explicit Render call below.
  camera->SetEnabled(false);
  // An unlit material gives its exact colour, which is why the checks here need no tolerance.
  Object::FindFirst<MeshRenderer>()->SharedMaterial = Resources::Load<Material>("TestFlat");
  auto target = std::make_shared<RenderTexture>(32, 32);
  camera->TargetTexture = target;
  Frames(1);

  camera->Render();
  // Texture2D::ReadPixels copies from the active target, so the render texture has to be active
  // before the call.
  RenderTexture::SetActive(target);
  Texture2D picture(32, 32, TextureFormat::RGB24);
  picture.ReadPixels({0, 0, 32, 32}, 0, 0);
  RenderTexture::SetActive(nullptr);
  const auto flat = glm::ivec3(0x20, 0xc0, 0x40);
  // The middle of the picture shows the box, and the corner in the next check lies beside it.
  EXPECT_THAT(PixelOf(picture.GetRawTextureData(), 32, {16, 16}), ColorNear(flat, 0));
  EXPECT_THAT(PixelOf(picture.GetRawTextureData(), 32, {0, 31}), ColorNear(Background, 0));
  // The disabled camera drew nothing on the screen.
  EXPECT_THAT(ScreenPixel({Width / 2, Height / 2}), ColorNear(glm::ivec3(0), 0));

  // A scaled copy of the render keeps the picture.
  auto small = std::make_shared<RenderTexture>(8, 8, 0);
  // Shrinking 32 to 8 makes each pixel stand for a 4 x 4 block: (4, 4) still falls on the box and
  // (0, 7) on the background corner.
  Graphics::Blit(*target, *small);
  RenderTexture::SetActive(small);
  const auto copy = Graphics::ReadPixels({0, 0, 8, 8}, 3);
  RenderTexture::SetActive(nullptr);
  EXPECT_THAT(PixelOf(copy, 8, {4, 4}), ColorNear(flat, 0));
  EXPECT_THAT(PixelOf(copy, 8, {0, 7}), ColorNear(Background, 0));
}

TEST_F(ScreenshotTest, PropertyBlocksAndKeywordsChangeOneRenderer) {
  // The fragment stage has two versions, red with the RED keyword and green without, so the pixel
  // tells which one was built and used.
  Overlay("shaders/Test/Keyword.glsl", R"(
#ifdef VERTEX
void main() { gl_Position = quor_MatrixVP * quor_ObjectToWorld * vec4(quor_Position, 1.0); }
#endif
#ifdef FRAGMENT
void main() {
#ifdef RED
  quor_FragColor = vec4(1.0, 0.0, 0.0, 1.0);
#else
  quor_FragColor = vec4(0.0, 1.0, 0.0, 1.0);
#endif
}
#endif
)");
  Overlay("resources/materials/TestKeyword.json", R"({"shader": "Test/Keyword"})");
  Scene("Box", BoxScene);
  engine().Scenes().LoadNow("Box");
  auto* box = Object::FindFirst<MeshRenderer>();
  const glm::ivec2 centre = Pixel(Object::FindFirst<Camera>()->WorldToScreenPoint({0, 0, -1}));

  box->SharedMaterial = Resources::Load<Material>("TestFlat");
  MaterialPropertyBlock block;
  block.SetColor("_Color", {1, 1, 0, 1});
  box->SetPropertyBlock(block);
  Frames(1);
  EXPECT_THAT(ScreenPixel(centre), ColorNear(glm::ivec3(255, 255, 0), 0));
  // An empty block takes the override away, and the material's own colour returns because the
  // block never changed it.
  box->SetPropertyBlock({});
  Frames(1);
  EXPECT_THAT(ScreenPixel(centre), ColorNear(glm::ivec3(0x20, 0xc0, 0x40), 0));

  box->SharedMaterial = Resources::Load<Material>("TestKeyword");
  Frames(1);
  EXPECT_THAT(ScreenPixel(centre), ColorNear(glm::ivec3(0, 255, 0), 0));
  // GetMaterial gives this renderer its own copy first, so the keyword does not reach the loaded
  // material, as the last check confirms.
  box->GetMaterial()->EnableKeyword("RED");
  Frames(1);
  EXPECT_THAT(ScreenPixel(centre), ColorNear(glm::ivec3(255, 0, 0), 0));
  EXPECT_FALSE(Resources::Load<Material>("TestKeyword")->IsKeywordEnabled("RED"));
}

TEST_F(ScreenshotTest, CulledLayersAndViewportsLeaveTheBackground) {
  Scene("Box", BoxScene);
  engine().Scenes().LoadNow("Box");
  auto* camera = Object::FindFirst<Camera>();
  const glm::ivec2 centre = Pixel(camera->WorldToScreenPoint({0, 0, -1}));
  Object::FindByName("Box")->SetLayer(5);
  // Every bit set except bit 5, the layer the box was just moved to.
  camera->CullingMask = ~(1u << 5);
  Frames(1);
  EXPECT_THAT(ScreenPixel(centre), ColorNear(Background, 0));
  // A renderer whose layer the camera leaves out counts as not visible.
  EXPECT_FALSE(Object::FindFirst<MeshRenderer>()->IsVisible());

  // A camera on the left half leaves the right half to the black of no camera.
  camera->CullingMask = Layers::Everything;
  // The rectangle is in fractions of the screen, so this one covers the left 32 of the 64 columns.
  camera->ViewportRect = {0, 0, 0.5f, 1};
  Frames(1);
  // The viewport changes where world points land, so the centre is computed again and the earlier
  // value is not reused.
  EXPECT_THAT(ScreenPixel(Pixel(camera->WorldToScreenPoint({0, 0, -1}))), ColorNear(LitOrange, 2));
  EXPECT_THAT(ScreenPixel({Width - 2, Height / 2}), ColorNear(glm::ivec3(0), 0));
}

TEST_F(ScreenshotTest, ARenderTextureFirstMetAsAMaterialsTextureLeavesTheDrawingOnScreen) {
  Scene("Box", BoxScene);
  engine().Scenes().LoadNow("Box");
  auto* box = Object::FindFirst<MeshRenderer>();
  box->SharedMaterial = Resources::Load<Material>("TestFlat");
  // This texture was never a render target, so its first use comes while the scene is being drawn.
  // Setting it up then must not redirect the drawing away from the screen.
  box->GetMaterial()->SetMainTexture(std::make_shared<RenderTexture>(4, 4));
  Frames(1);
  const glm::ivec2 centre = Pixel(Object::FindFirst<Camera>()->WorldToScreenPoint({0, 0, -1}));
  // Nothing was ever drawn into the texture, so its contents are left open. Any colour but the
  // background shows that the box reached the screen.
  EXPECT_THAT(ScreenPixel(centre), ::testing::Not(ColorNear(Background, 0)));
}

TEST_F(ScreenshotTest, SpritesBlendOverWhatIsBehind) {
  Overlay("resources/materials/TestSprite.json", R"({"shader": "Sprite", "properties": {"_Color": [1, 0, 0, 0.5]}})");
  Scene("Sprite", R"({"objects": [
    {"name": "Camera", "position": [0, 0, -5], "components": [{"type": "quor.Camera", "BackgroundColor": "#0000ffff"}]},
    {"name": "Picture", "scale": 2, "rotation": [0, 180, 0],
     "components": [{"type": "quor.MeshRenderer", "Mesh": "Quad", "Material": "TestSprite"}]}]})");
  engine().Scenes().LoadNow("Sprite");
  Frames(1);
  // Turned away from the camera, and still drawn: sprites have no back.
  EXPECT_THAT(ScreenPixel({Width / 2, Height / 2}), ColorNear(glm::ivec3(128, 0, 128), 1));
  EXPECT_THAT(ScreenPixel({1, 1}), ColorNear(Background, 0));
}

TEST_F(ScreenshotTest, ABrokenShaderIsReportedAndNotDrawn) {
  // Only the vertex stage is broken, so the report has to name that stage.
  Overlay("shaders/Test/Broken.glsl", "#ifdef VERTEX\nvoid main() { nonsense; }\n#endif\n#ifdef FRAGMENT\nvoid main() {}\n#endif\n");
  Overlay("resources/materials/TestBroken.json", R"({"shader": "Test/Broken"})");
  Scene("Box", BoxScene);
  engine().Scenes().LoadNow("Box");
  Object::FindFirst<MeshRenderer>()->SharedMaterial = Resources::Load<Material>("TestBroken");
  Frames(2);
  EXPECT_TRUE(log.Contains("Shader 'Test/Broken' does not build: vertex stage"));
  // The box is left out while the camera still clears the screen, so the background shows through.
  EXPECT_THAT(ScreenPixel({Width / 2, Height / 2}), ColorNear(Background, 0));
}

}  // namespace
}  // namespace quor::testing
