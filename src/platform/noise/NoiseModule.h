#pragma once

namespace quor {

// A coherent-noise function of a point. Modules hold no mutable state, so one module may be
// read from the main thread and the job thread alike.
class NoiseModule {
 public:
  virtual ~NoiseModule() = default;
  virtual double GetValue(double x, double y, double z) const = 0;
};

}  // namespace quor
