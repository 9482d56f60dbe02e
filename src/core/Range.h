/*
 * A pair of whole-number bounds, both 0 until set.
 */
#pragma once

#include <cstdint>

struct Range {
  int32_t Min = 0;
  int32_t Max = 0;
};
