#pragma once

#include <cstdint>

#include "core/Range.h"

// Coins paid for a distance that lies strictly between Range.Min and Range.Max.
struct CoinRange {
  int32_t Coins = 0;
  ::Range Range;

  bool Contains(int32_t distance) const { return distance > Range.Min && distance < Range.Max; }
};
