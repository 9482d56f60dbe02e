#pragma once

#include <array>
#include <cstdint>

#include "core/CoinRange.h"
#include "platform/app/DateTime.h"

// The game's tuning constants: prices, coin amounts, thresholds in platforms and in time,
// reminder offsets and the bounds of the world loop.
class GameVars {
 public:
  static constexpr int32_t CoinsPerGrabBase = 1;
  static constexpr int32_t StandardLaunchCost = 60;
  static constexpr int32_t CoinsForDuplicateCharacter = 50;
  static constexpr int32_t CoinsPerComboTarget = 50;
  // The skip-over bonus by distance; the first entry whose range holds it pays.
  static constexpr std::array<CoinRange, 2> CoinsPerSkipOver = {{{3, {0, 23}}, {9, {23, 10000}}}};
  static constexpr int32_t ArrivalPlatformsAhead = 2;
  static constexpr int32_t ShowRateUsStartPlatform = 49;
  static constexpr int32_t MinPlatformsSinceRateUs = 97;
  static constexpr int32_t ShowFacebookPromptPlatform = 20;
  static constexpr int32_t MinPlatformsSinceFacebookPrompt = 62;
  static constexpr int32_t SupplyBoxStartPlatform = 5;
  static constexpr quor::TimeSpan TimeToSupplyBoxNotification{6 * 3600 * quor::TimeSpan::TicksPerSecond};
  static constexpr int32_t CoinsPerSupplyBoxBase = 50;
  static constexpr int32_t LastPlatform = 10001;
  // Absolute x of the ends of the world loop, 130731 units apart.
  static constexpr int32_t LoopStart = -1000;
  static constexpr int32_t LoopEnd = 129731;
  static constexpr int32_t SpecialCharacterBonus = 500;
  static constexpr std::array<quor::TimeSpan, 3> Reminders = {{
      {1 * 86400 * quor::TimeSpan::TicksPerSecond},
      {5 * 86400 * quor::TimeSpan::TicksPerSecond},
      {14 * 86400 * quor::TimeSpan::TicksPerSecond},
  }};
  static constexpr int32_t TryCharacterStartPlatform = 100;
  static constexpr quor::TimeSpan TryCharacterDuration{30 * quor::TimeSpan::TicksPerSecond};
  static constexpr int32_t MinPlatformsPerItem = 5;

  // Coins per picked-up coin, doubled by the double-coin character.
  static int32_t CoinsPerGrab();
  // The wait between character-trial offers: remote configuration's
  // "try_character_frequency", in minutes (240 until remote configuration is ready), kept
  // between none and MaxTryCharacterFrequencyMinutes.
  static quor::TimeSpan TryCharacterFrequency();
  static constexpr int64_t DefaultTryCharacterFrequencyMinutes = 240;
  // Ten years.
  static constexpr int64_t MaxTryCharacterFrequencyMinutes = 10LL * 365 * 24 * 60;
};
