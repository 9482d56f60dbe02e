/*
 * Checks, one screen shape at a time, that the component beside the camera sets its angle and
 * orthographic size for the screen's aspect. Each case loads a scene with just that camera, sets
 * the aspect, runs one frame for the component to act, and unloads the scene again, so that the
 * next case's search for a camera doesn't find the old one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "flight/CameraHorizontalFov.h"
#include "platform/render/Camera.h"
#include "support/EngineTest.h"

namespace quor::testing {

using CameraHorizontalFovTest = EngineTest;

TEST_F(CameraHorizontalFovTest, TheWidthStaysAcrossScreenShapesUpTo16By9) {
  struct Case {
    const char* name;
    float aspect;
    float fovBefore;
    float fov, size;
  };
  // From square to 16:9 the angle is 90 / aspect and the size 11 / aspect: 4:3 gives 67.5 and
  // 8.25. Wider screens keep the values of 16:9.
  const Case cases[] = {
      {"4:3", 4.0f / 3.0f, 60, 67.5f, 8.25f},
      {"16:9", 16.0f / 9.0f, 60, 50.625f, 6.1875f},
      {"21:9 sees what 16:9 sees", 21.0f / 9.0f, 60, 50.625f, 6.1875f},
      {"within a hundredth: left alone", 4.0f / 3.0f, 67.505f, 67.505f, 8.25f},
      {"just beyond a hundredth", 4.0f / 3.0f, 67.52f, 67.5f, 8.25f},
      // Portrait: the square screen's width (tan 45 = 1), the angle always under 180.
      {"square", 1.0f, 60, 90.0f, 11.0f},
      {"500x700", 500.0f / 700.0f, 60, 108.92464f, 15.4f},
      {"360x900", 0.4f, 60, 136.39718f, 27.5f},
      {"1:8", 0.125f, 60, 165.74997f, 88.0f},
  };
  for (const Case& c : cases) {
    Scene("Fov", R"({"objects": [{"name": "Camera", "components": [
        {"type": "quor.Camera", "FieldOfView": )" +
                     std::to_string(c.fovBefore) + R"(}, {"type": "CameraHorizontalFov"}]}]})");
    const SceneHandle scene = engine().Scenes().LoadNow("Fov");
    Camera* camera = Object::FindFirst<Camera>();
    camera->SetAspect(c.aspect);
    Frames(1);
    EXPECT_NEAR(camera->FieldOfView, c.fov, 1e-4f) << c.name;
    EXPECT_NEAR(camera->OrthographicSize, c.size, 1e-4f) << c.name;
    if (c.aspect < 1.0f) {
      // At aspect 0.4 the half angle is 68.2 degrees, its tangent 2.5, and 2.5 * 0.4 = 1.
      const float halfWidth = std::tan(camera->FieldOfView * static_cast<float>(M_PI) / 360.0f) * c.aspect;
      EXPECT_NEAR(halfWidth, 1.0f, 1e-4f) << c.name;
    }
    engine().Scenes().Unload(scene);
    Frames(1);
  }
}

}  // namespace quor::testing
