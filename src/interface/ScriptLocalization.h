#pragma once

#include <string>

// The terms the game's code asks for by name, each in the current language with the
// right-to-left fix; Get serves any other term without it. A missing term reads as itself.
class ScriptLocalization {
 public:
  static std::string SupplyBoxNotificationTitle() { return Term("SupplyBoxNotificationTitle"); }
  static std::string SupplyBoxNotificationMessage() { return Term("SupplyBoxNotificationMessage"); }
  static std::string Tap() { return Term("Tap"); }
  static std::string Click() { return Term("Click"); }
  static std::string Quor() { return Term("Quor"); }
  static std::string DoubleCoinDescription() { return Term("DoubleCoinDescription"); }
  static std::string InstantArrivalDescription() { return Term("InstantArrivalDescription"); }
  static std::string YouGotCharacter() { return Term("YouGotCharacter"); }
  static std::string YouGotCharacterAgain() { return Term("YouGotCharacterAgain"); }
  static std::string NOW() { return Term("NOW"); }
  static std::string PlatformCount() { return Term("PlatformCount"); }
  static std::string SkipOver() { return Term("SkipOver"); }
  static std::string ThankYou() { return Term("ThankYou"); }
  static std::string SelfieShareText() { return Term("SelfieShareText"); }
  static std::string Me() { return Term("Me"); }
  static std::string FacebookRequestTitle() { return Term("FacebookRequestTitle"); }
  static std::string FacebookRequestMessage() { return Term("FacebookRequestMessage"); }

  static std::string Get(const std::string& term);

 private:
  static std::string Term(const std::string& term);
};
