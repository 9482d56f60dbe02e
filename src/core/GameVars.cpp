#include "core/GameVars.h"

#include "core/SaveGame.h"

namespace {

GameVars::RemoteLongReader& Reader() {
  static GameVars::RemoteLongReader reader;
  return reader;
}

}  // namespace

int32_t GameVars::CoinsPerGrab() { return CoinsPerGrabBase * SaveGame::Instance().CoinMultiplier(); }

quor::TimeSpan GameVars::TryCharacterFrequency() {
  constexpr int64_t DefaultMinutes = 240;
  std::optional<int64_t> minutes;
  if (Reader()) minutes = Reader()("try_character_frequency");
  return quor::TimeSpan::FromMinutes(static_cast<double>(minutes.value_or(DefaultMinutes)));
}

void GameVars::SetRemoteLongReader(RemoteLongReader reader) { Reader() = std::move(reader); }
