#pragma once

#include <limits>
#include <memory>
#include <vector>

#include "platform/noise/NoiseModule.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace quor {
class Object;
}

// Shows one of its object's children, picked by noise over the object's absolute x, so a
// generated object keeps the same look wherever and whenever it is placed.
class Chooser : public quor::Component {
 public:
  int Seed = 0;
  bool DisableIsBaseDetection = false;
  std::vector<quor::Ref<quor::Object>> Options;
  std::unique_ptr<quor::NoiseModule> Noise;

  void Fields(quor::FieldVisitor& f) override;
  void OnBegin() override;
  void OnFrame() override;

  // The option for an absolute x.
  int Choose(double x);

 private:
  // No choice made yet: the first frame always chooses.
  double lastPosition_ = std::numeric_limits<double>::quiet_NaN();
  bool isBase_ = true;
};
