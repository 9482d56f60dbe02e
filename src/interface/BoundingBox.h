#pragma once

#include "core/BaseComponent.h"
#include "platform/math/Bounds.h"

// Fits a view to the screen. It sits on a child of the view: that child's local scale is
// the view's design box and its position the box's centre. Applied, it scales the view
// uniformly so the design box fills the GUI camera's safe area (fit to height when the
// area is relatively wider, else to width), centres it or aligns it left or right, and
// puts it at depth -ZIndex. Applied at start and whenever the screen size changes.
class BoundingBox : public BaseComponent {
 public:
  // In data by number: Left 0, Center 1, Right 2.
  enum class AlignmentType { Left, Center, Right };

  bool DisableAlignment = false;
  AlignmentType Alignment = AlignmentType::Center;

  void Fields(quor::FieldVisitor& f) override;
  void OnBegin() override;
  void OnFrame() override;

  void Apply();
  void UpdateBounds();
  const quor::Bounds& Bounds() const { return bounds_; }

  // The screen-safe area of the GUI camera (centre and size) and its width over height.
  struct SafeArea {
    glm::vec3 center{0.0f};
    glm::vec2 size{0.0f};
    float ratio = 1.0f;
  };
  static SafeArea SafeAreaOf(glm::vec3 cameraPosition, float aspect, float orthographicSize, bool tv, bool landscape);

 private:
  void Place();

  int width_ = 0;
  int height_ = 0;
  quor::Bounds bounds_;
};
