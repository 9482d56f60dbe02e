#pragma once

#include <cstdint>

#include "core/Range.h"

// Coins paid for a distance that lies strictly between Range.Min and Range.Max.
struct CoinRange {
  int32_t Coins = 0;
  ::Range Range;

  // Distances are measured between platforms in floats; an integer would round 0.5 into 0.
  bool Contains(float distance) const {
    return distance > static_cast<float>(Range.Min) && distance < static_cast<float>(Range.Max);
  }
};
