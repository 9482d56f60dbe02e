/*
 * Checks a camera's coordinate conversions, pixel rectangle, rays, drawing order and loading from
 * scene data. The expected numbers follow from an 800 x 600 screen set in the fixture's Config. A
 * table of setups is run through the conversions in both directions and through the projection
 * matrices, so the arithmetic and the drawing path must agree. Viewport points run from 0 to 1
 * from the lower left, screen points are in pixels, and the z of both is the distance along the
 * view direction.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/app/Application.h"

#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "support/EngineTest.h"

namespace quor::testing {
namespace {

class CameraTest : public EngineTest {
 protected:
  // Fixes the aspect at 4/3, on which the widths expected below depend.
  EngineConfig Config() const override {
    EngineConfig c;
    c.width = 800;
    c.height = 600;
    return c;
  }

  Camera* MakeCamera(const glm::vec3& position, const glm::vec3& euler) {
    Object* o = Object::Create("Camera");
    o->GetTransform().SetPosition(position);
    o->GetTransform().SetEulerAngles(euler);
    return o->AddComponent<Camera>();
  }
};

// Names the conversion and the component in the failure message, since one table row makes several
// of these checks.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance, const std::string& what) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << what << ", component " << i;
}

// One camera setup with a world point and where that point must appear. The order of the fields
// matters, as the table fills them by position.
struct Conversion {
  const char* name;
  bool orthographic;
  // The full vertical angle in degrees; orthographic rows do not depend on it.
  float fieldOfView;
  // Half the height of the view in world units, so 5 shows 10 units from bottom to top.
  float orthographicSize;
  glm::vec3 position;
  glm::vec3 euler;
  // Fractions of the target. Viewport points are relative to this rectangle, while screen points
  // count from the corner of the whole target.
  Rect viewport;
  glm::ivec2 target;  // a render texture of that size, or the 800 x 600 screen when zero
  glm::vec3 world;
  glm::vec3 viewportPoint;
  glm::vec3 screenPoint;
};

// For "perspective lower left", at depth 10 a 90 degree view is 20 high and 20 * 4/3 = 26.67 wide,
// so x = 0.5 - 5 / 26.67 = 0.3125, or 250 of 800 pixels. For "right half of the screen" the
// rectangle is 400 x 600, so the width is 13.33, x = 0.5 + 5 / 13.33 = 0.875, and the pixel is 400
// + 0.875 * 400 = 750.
const Conversion Conversions[] = {
    {"perspective centre", false, 90, 5, {0, 0, 0}, {0, 0, 0}, {0, 0, 1, 1}, {}, {0, 0, 10}, {0.5f, 0.5f, 10}, {400, 300, 10}},
    {"perspective top edge", false, 90, 5, {0, 0, 0}, {0, 0, 0}, {0, 0, 1, 1}, {}, {0, 10, 10}, {0.5f, 1, 10}, {400, 600, 10}},
    {"perspective lower left", false, 90, 5, {0, 0, 0}, {0, 0, 0}, {0, 0, 1, 1}, {}, {-5, -5, 10}, {0.3125f, 0.25f, 10}, {250, 150, 10}},
    {"perspective narrow view", false, 60, 5, {0, 0, 0}, {0, 0, 0}, {0, 0, 1, 1}, {}, {0, std::tan(glm::radians(30.0f)) * 4, 4}, {0.5f, 1, 4}, {400, 600, 4}},
    {"behind the camera", false, 90, 5, {0, 0, 0}, {0, 0, 0}, {0, 0, 1, 1}, {}, {0, 0, -10}, {0.5f, 0.5f, -10}, {400, 300, -10}},
    {"orthographic", true, 60, 5, {0, 0, -10}, {0, 0, 0}, {0, 0, 1, 1}, {}, {5, 2.5f, 0}, {0.875f, 0.75f, 10}, {700, 450, 10}},
    {"orthographic off centre", true, 60, 2, {3, 1, -1}, {0, 0, 0}, {0, 0, 1, 1}, {}, {3, -1, 4}, {0.5f, 0, 5}, {400, 0, 5}},
    {"right half of the screen", false, 90, 5, {0, 0, 0}, {0, 0, 0}, {0.5f, 0, 0.5f, 1}, {}, {5, 0, 10}, {0.875f, 0.5f, 10}, {750, 300, 10}},
    {"lower left quarter", true, 60, 5, {0, 0, -10}, {0, 0, 0}, {0, 0, 0.5f, 0.5f}, {}, {0, 0, 0}, {0.5f, 0.5f, 10}, {200, 150, 10}},
    {"turned to +x", false, 90, 5, {0, 0, 0}, {0, 90, 0}, {0, 0, 1, 1}, {}, {10, 0, -5}, {0.6875f, 0.5f, 10}, {550, 300, 10}},
    {"looking down 45 degrees", false, 60, 5, {0, 10, -10}, {45, 0, 0}, {0, 0, 1, 1}, {}, {0, 0, 0}, {0.5f, 0.5f, 10 * std::sqrt(2.0f)}, {400, 300, 10 * std::sqrt(2.0f)}},
    {"render texture", false, 90, 5, {0, 0, 0}, {0, 0, 0}, {0, 0, 1, 1}, {200, 100}, {10, 5, 10}, {0.75f, 0.75f, 10}, {150, 75, 10}},
};

TEST_F(CameraTest, ConvertsBetweenWorldViewportAndScreen) {
  for (const Conversion& c : Conversions) {
    SCOPED_TRACE(c.name);
    Camera* camera = MakeCamera(c.position, c.euler);
    camera->Orthographic = c.orthographic;
    camera->FieldOfView = c.fieldOfView;
    camera->OrthographicSize = c.orthographicSize;
    camera->ViewportRect = c.viewport;
    // Changes the aspect as well as the pixel size: 200 x 100 gives 2, so at depth 10 the view is
    // 40 wide and x = 0.5 + 10 / 40 = 0.75.
    if (c.target.x > 0) camera->TargetTexture = std::make_shared<RenderTexture>(c.target.x, c.target.y);

    ExpectNear(camera->WorldToViewportPoint(c.world), c.viewportPoint, 1e-4f, "world to viewport");
    // The tolerance is wider than for the viewport because the values are pixels, hundreds of
    // times larger.
    ExpectNear(camera->WorldToScreenPoint(c.world), c.screenPoint, 1e-2f, "world to screen");
    // The point behind the camera is converted one way only; the way back and the matrices are
    // checked for points in front.
    if (c.viewportPoint.z > 0) {
      ExpectNear(camera->ViewportToWorldPoint(c.viewportPoint), c.world, 1e-4f, "viewport to world");
      ExpectNear(camera->ScreenToWorldPoint(c.screenPoint), c.world, 1e-3f, "screen to world");

      // The matrices the GPU draws with put the point at the same place.
      const glm::vec4 clip = camera->ProjectionMatrix() * camera->WorldToCameraMatrix() * glm::vec4(c.world, 1.0f);
      // Dividing by w gives -1..1 across the view, and halving and adding 0.5 brings that to the
      // 0..1 of viewport points. Depth is left out of the comparison.
      const glm::vec2 fromMatrices = glm::vec2(clip) / clip.w * 0.5f + 0.5f;
      EXPECT_NEAR(fromMatrices.x, c.viewportPoint.x, 1e-4f);
      EXPECT_NEAR(fromMatrices.y, c.viewportPoint.y, 1e-4f);
    }
    Object::Destroy(&camera->GetObject());
  }
}

TEST_F(CameraTest, PixelRectAndAspectFollowTheTarget) {
  Camera* camera = MakeCamera({0, 0, 0}, {0, 0, 0});
  EXPECT_EQ(camera->PixelRect(), (Rect{0, 0, 800, 600}));
  EXPECT_FLOAT_EQ(camera->Aspect(), 800.0f / 600.0f);

  // A rectangle reaching past the target is cut to it.
  camera->ViewportRect = {0.75f, 0.5f, 0.5f, 1.0f};
  // The right edge would be at 0.75 + 0.5 = 1.25 and the top at 1.5. Both are cut to 1, leaving
  // 800 - 600 = 200 by 600 - 300 = 300 pixels.
  EXPECT_EQ(camera->PixelRect(), (Rect{600, 300, 200, 300}));
  EXPECT_EQ(camera->PixelWidth(), 200);
  EXPECT_FLOAT_EQ(camera->Aspect(), 200.0f / 300.0f);

  // A value set by hand replaces the one worked out from the pixel rectangle until ResetAspect.
  camera->SetAspect(2.0f);
  EXPECT_FLOAT_EQ(camera->Aspect(), 2.0f);
  camera->ResetAspect();
  EXPECT_FLOAT_EQ(camera->Aspect(), 200.0f / 300.0f);

  Screen::Set(1080, 1920, 400);
  camera->ViewportRect = {0, 0, 1, 1};
  // No frame has run since the screen changed, so the rectangle must be worked out from the
  // current size when asked.
  EXPECT_EQ(camera->PixelHeight(), 1920);
}

TEST_F(CameraTest, RaysStartOnTheNearPlane) {
  Camera* perspective = MakeCamera({0, 0, 0}, {0, 0, 0});
  perspective->FieldOfView = 90;
  Ray centre = perspective->ViewportPointToRay({0.5f, 0.5f});
  // The near plane lies 0.3 in front of the camera, and the ray begins there, not at the camera
  // itself.
  ExpectNear(centre.Origin, {0, 0, 0.3f}, 1e-5f, "centre origin");
  ExpectNear(centre.Direction, {0, 0, 1}, 1e-5f, "centre direction");
  Ray corner = perspective->ViewportPointToRay({1, 1});
  // At distance 1 a 90 degree view reaches 1 up and 4/3 to the right. Scaled to the near plane at
  // 0.3, that gives the origin, and normalized it gives the direction.
  ExpectNear(corner.Origin, glm::vec3(4.0f / 3.0f, 1, 1) * 0.3f, 1e-5f, "corner origin");
  ExpectNear(corner.Direction, glm::normalize(glm::vec3(4.0f / 3.0f, 1, 1)), 1e-5f, "corner direction");
  Ray pixel = perspective->ScreenPointToRay({800, 600});
  ExpectNear(pixel.Direction, corner.Direction, 1e-5f, "screen corner");

  Camera* orthographic = MakeCamera({0, 0, -10}, {0, 0, 0});
  orthographic->Orthographic = true;
  Ray side = orthographic->ViewportPointToRay({1, 0});
  // Orthographic rays are parallel, so the viewport point moves the origin instead of the
  // direction: half the height is 5, half the width 5 * 4/3 = 20/3, and z is -10 + 0.3 = -9.7.
  ExpectNear(side.Origin, {20.0f / 3.0f, -5, -9.7f}, 1e-4f, "orthographic origin");
  ExpectNear(side.Direction, {0, 0, 1}, 1e-5f, "orthographic direction");

  // Where the ray through a viewport point meets the plane z = 0.
  Camera* tilted = MakeCamera({2, 5, -10}, {20, 0, 0});
  const Ray r = tilted->ViewportPointToRay({0.2f, 0.7f});
  // Solves origin.z + t * direction.z = 0 for t. Projecting the point found must lead back to the
  // viewport point the ray came from.
  const glm::vec3 onPlane = r.GetPoint(-r.Origin.z / r.Direction.z);
  EXPECT_NEAR(onPlane.z, 0.0f, 1e-4f);
  const glm::vec3 back = tilted->WorldToViewportPoint(onPlane);
  EXPECT_NEAR(back.x, 0.2f, 1e-4f);
  EXPECT_NEAR(back.y, 0.7f, 1e-4f);
}

TEST_F(CameraTest, EnabledCamerasDrawInDepthThenWakeOrder) {
  Camera* a = MakeCamera({}, {});
  Camera* b = MakeCamera({}, {});
  Camera* c = MakeCamera({}, {});
  a->Depth = 1;
  b->Depth = -1;
  c->Depth = 1;
  // b has the lowest depth and comes first; a and c tie at 1 and keep the order they were made in.
  EXPECT_EQ(Camera::AllEnabled(), (std::vector<Camera*>{b, a, c}));
  a->SetEnabled(false);
  EXPECT_EQ(Camera::AllEnabled(), (std::vector<Camera*>{b, c}));
  // Switching off the object removes its camera just as disabling the component did for a.
  c->GetObject().SetActive(false);
  EXPECT_EQ(Camera::AllEnabled(), (std::vector<Camera*>{b}));
}

TEST_F(CameraTest, ReadsItsFieldsFromData) {
  // The scene text must be registered under its name before LoadNow asks for it. The enum is given
  // as a number, and the rectangle as x, y, width and height.
  Scene("Cams", R"({"objects": [{"name": "Gui", "components": [{"type": "quor.Camera", "Orthographic": true,
      "OrthographicSize": 7.5, "Depth": 3, "ClearFlags": 1, "CullingMask": 32, "ViewportRect": [0, 0.5, 1, 0.5],
      "BackgroundColor": "#ff000080"}]}]})");
  engine().Scenes().LoadNow("Cams");
  auto* camera = Object::FindFirst<Camera>();
  // Stops the test here if the load made no camera, before the pointer is used.
  ASSERT_NE(camera, nullptr);
  EXPECT_TRUE(camera->Orthographic);
  EXPECT_FLOAT_EQ(camera->OrthographicSize, 7.5f);
  EXPECT_EQ(camera->ClearFlags, CameraClearFlags::Depth);
  EXPECT_EQ(camera->CullingMask, 32u);
  EXPECT_EQ(camera->ViewportRect, (Rect{0, 0.5f, 1, 0.5f}));
  // The last two hex digits of the colour are alpha: 80 is 128 of 255.
  EXPECT_NEAR(camera->BackgroundColor.a, 128.0f / 255.0f, 1e-6f);
  EXPECT_EQ(camera->TypeName(), "quor.Camera");
}

}  // namespace
}  // namespace quor::testing
