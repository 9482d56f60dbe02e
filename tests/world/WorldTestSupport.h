#pragma once

#include <functional>

#include "platform/noise/NoiseModule.h"

namespace quor::testing::world {

// Noise given as a function of x alone.
class FunctionNoise : public NoiseModule {
 public:
  explicit FunctionNoise(std::function<double(double)> f) : f_(std::move(f)) {}
  double GetValue(double x, double, double) const override { return f_(x); }

 private:
  std::function<double(double)> f_;
};

}  // namespace quor::testing::world
