#pragma once

#include <array>
#include <future>
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace quor {
class Camera;
class Collider;
class Object;
class RenderTexture;
class Texture2D;
}  // namespace quor
class SelfieArea;

// A selfie spot of a milestone scene. Hovering inside its trigger for WaitTime poses the
// lander in front of the milestone's camera; the player aims it a little by dragging or
// tilting, takes the picture, and sees it in the selfie view; afterwards the lander gets
// everything back and leaves with a push and at least AfterFuel of a tank.
class SelfieTrigger : public quor::Component {
 public:
  // The capture buffers of every spot, kept for the run. They follow the window: a shot
  // made after a resize makes them again at the new size first.
  struct Buffers {
    std::shared_ptr<quor::Texture2D> textures[2];
    std::shared_ptr<quor::Texture2D> thumbnail;
    std::shared_ptr<quor::RenderTexture> renderTexture;
    std::shared_ptr<quor::RenderTexture> thumbnailRenderTexture;

    // Made, or made again, for this screen size.
    void Fit(int width, int height, float thumbnailRatio);
    // Starts making the pictures Fit would make for this size on a thread of their own
    // (several megabytes of pixels), so that the frame that fits them finds them made.
    void Prepare(int width, int height, float thumbnailRatio);

   private:
    // Two pictures at the screen's size and the thumbnail, as Prepare made them.
    std::future<std::array<std::shared_ptr<quor::Texture2D>, 3>> prepared_;
  };

  float thumbnailRatio = 4.0f;
  quor::Ref<quor::Camera> SelfieCamera;
  quor::Ref<quor::Object> SelfieContent;
  float WaitTime = 1.0f;
  glm::vec3 AngleRange{2.0f, 2.0f, 0.0f};
  float AngleFactor = 0.05f;
  glm::vec3 AfterVelocity{1.5f, 4.5f, 0.0f};
  float AfterFuel = 0.5f;
  quor::Ref<SelfieArea> Area;
  bool onSelfieMoment = false;
  bool Retake = false;
  int landerLayer = -1;

  void Fields(quor::FieldVisitor& f) override;
  void OnBegin() override;
  void OnOverlapBegin(quor::Collider& other) override;
  void OnOverlapEnd(quor::Collider& other) override;

  quor::Routine SelfieMoment();
  void StartSelfie();
  void Reset();
  // Composes the shot and stores it as the spot's scene's file set; false (logged) when
  // the files could not be written.
  bool TakeScreenshot();
  static void RenderToTexture(quor::Camera& camera, quor::Texture2D& texture);
  static Buffers& SharedBuffers();

  // The aim, as plain maths. A drag of d screen pixels; a tilt from the last attitude to
  // this one; each component held within ±range; the camera's rotation for an aim.
  static glm::vec3 DragStep(const glm::vec2& d, float factor, float dpi);
  static glm::vec3 TiltStep(const glm::quat& lastInverse, const glm::quat& attitude, float factor);
  static glm::vec3 ClampAim(const glm::vec3& angle, const glm::vec3& range);
  static glm::quat AimRotation(const glm::quat& start, const glm::vec3& angle);

  bool HoverWaiting() const { return hoverWait_.IsRunning(); }
  const glm::vec3& AimAngle() const { return angle_; }
  // The name the spot's files go by: its scene's.
  std::string SceneName() const;

 private:
  quor::Routine HoverWait();
  void BeginAiming();
  // One frame of aiming from this frame's input.
  void Aim();
  void CloseMoment();
  bool MarkerVisible() const;

  quor::RoutineHandle hoverWait_;
  glm::vec3 savedPosition_{0.0f};
  glm::quat savedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 savedScale_{1.0f};
  glm::quat startRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 angle_{0.0f};
  glm::vec2 lastPointer_{0.0f};
  bool lastButton_ = false;
  glm::quat lastInverseAttitude_{1.0f, 0.0f, 0.0f, 0.0f};
  std::shared_ptr<bool> takePicture_;
};
