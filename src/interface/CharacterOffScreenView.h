#pragma once

#include <glm/glm.hpp>

#include "interface/GuiView.h"
#include "platform/scene/Ref.h"

class GuiTrack;
namespace quor {
class Object;
}

// The marker of a lander outside the game camera's picture: it sits at the nearest point
// of the visible game plane, ArrowMargin in from its edge, and the game's character camera
// draws the lander into the marker's Window (a child whose scale is the window's size).
class CharacterOffScreenView : public GuiView {
 public:
  quor::Ref<GuiTrack> Track;
  float ArrowMargin = 2.0f;
  glm::vec3 CameraOffset{0.0f, 0.0f, -9.0f};
  quor::Ref<quor::Object> Window;

  void Fields(quor::FieldVisitor& f) override;
  void OnFrame() override;

  // Strictly inside the picture: 0 < x < 1 and 0 < y < 1 of the viewport.
  static bool InPicture(const glm::vec3& viewport);
  // The marker's point for a lander at p: inside the plane by the margin on every side.
  static glm::vec3 MarkerPoint(const glm::vec3& p, const quor::Bounds& plane, float margin);

 private:
  void PlaceInset();
};
