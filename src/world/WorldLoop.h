#pragma once

#include <cstdint>

// The loop bounds the world code reads until the tuning constants are shared.
namespace WorldLoop {
inline constexpr int32_t LoopStart = -1000;
inline constexpr int32_t LoopEnd = 129731;
inline constexpr int32_t LastPlatform = 10001;
}  // namespace WorldLoop
