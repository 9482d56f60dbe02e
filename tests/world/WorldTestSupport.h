#pragma once

#include <functional>

#include "core/Game.h"
#include "platform/noise/NoiseModule.h"
#include "world/PropertyCustomizer.h"
#include "world/WorldCustomizer.h"

namespace quor::testing::world {

// A Game whose world look tests set directly.
class TestGame : public ::Game {
 public:
  void SetLook(WorldCustomizer* look) {
    currentCustomizer_.Reset(look);
    PropertyCustomizer::CustomizeAll();
  }
};

// Noise given as a function of x alone.
class FunctionNoise : public NoiseModule {
 public:
  explicit FunctionNoise(std::function<double(double)> f) : f_(std::move(f)) {}
  double GetValue(double x, double, double) const override { return f_(x); }

 private:
  std::function<double(double)> f_;
};

}  // namespace quor::testing::world
