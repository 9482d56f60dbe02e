#pragma once

#include <memory>
#include <vector>

#include "platform/render/Material.h"
#include "platform/scene/Component.h"

// Scrolls the sky dome's and the moon mask's gradient with game time.
class SkyGradientAnimator : public quor::Component {
 public:
  float Speed = 0.1f;

  void Fields(quor::FieldVisitor& f) override;
  void OnFrame() override;

 private:
  std::vector<std::shared_ptr<quor::Material>> materials_;
};
