#pragma once

#include <atomic>
#include <memory>

#include "core/SingletonComponent.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Fields.h"

// Settles the player's privacy consent before any remote service starts: asks the consent
// bridge to run its flow, passes the answer to crash reporting and analytics collection and,
// after the first pass, starts Firebase. A bridge that fails, or stays silent for
// ConsentTimeout seconds while no consent form is on screen, counts as no consent: the game
// goes on without it.
class PrivacyManager : public SingletonComponent<PrivacyManager> {
 public:
  // Set at the end of every pass, never cleared.
  bool Ready = false;
  // Real seconds a pass waits for the bridge while its form is not in front of the player.
  float ConsentTimeout = 8.0f;

  void Fields(quor::FieldVisitor& f) override { f("ConsentTimeout", ConsentTimeout); }
  void OnBegin() override;

  // One consent pass; modifyConsent lets the player change an earlier choice.
  quor::Routine RequestUMPConsent(bool modifyConsent);

  static bool GDPRApplies();
  static bool GDPRConsentState();
  static void ResetUMPConsent();

 private:
  // Whether the bridge took the request; false (logged) when it failed.
  static bool Ask(bool modifyConsent);
  // Consent and the ad-personalisation text, as the bridge answers them.
  static std::pair<bool, const char*> ReadAnswer();
  static bool FormShowing();
  // True while a pass waits for the bridge; shared by every pass, cleared by the bridge's
  // callback on whatever thread it calls from.
  static std::shared_ptr<std::atomic<bool>> RequestingUMPConsent();
};
