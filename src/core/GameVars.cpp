#include "core/GameVars.h"

#include <algorithm>
#include <string>

#include "core/SaveGame.h"
#include "platform/app/Log.h"
#include "services/FirebaseInit.h"

int32_t GameVars::CoinsPerGrab() { return CoinsPerGrabBase * SaveGame::Instance().CoinMultiplier(); }

quor::TimeSpan GameVars::TryCharacterFrequency() {
  int64_t minutes = DefaultTryCharacterFrequencyMinutes;
  if (FirebaseInit::HasInstance() && FirebaseInit::Instance().ReadyToUse) {
    minutes = FirebaseInit::Instance().GetLongValue("try_character_frequency");
  }
  // The value comes from outside: a negative or huge one would offer a trial on every
  // platform or run past the calendar.
  const int64_t kept = std::clamp<int64_t>(minutes, 0, MaxTryCharacterFrequencyMinutes);
  if (kept != minutes) {
    quor::Log::Warning("Remote configuration's try_character_frequency " + std::to_string(minutes) + " is out of range; using " +
                       std::to_string(kept));
  }
  return quor::TimeSpan::FromMinutes(static_cast<double>(kept));
}
