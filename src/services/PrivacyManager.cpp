/*
 * OnBegin starts the first pass as a routine: Ask hands the request to UMPRequester, the routine
 * polls an atomic flag once a frame until the bridge's callback clears it or the time-out passes,
 * and ReadAnswer then fetches the result. That result sets crash reporting, analytics and the ad
 * property.
 */
#include "services/PrivacyManager.h"

#include <cstdio>
#include <string>

#include "platform/app/Log.h"
#include "platform/app/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/services/Firebase.h"
#include "platform/services/Services.h"
#include "services/FirebaseInit.h"
#include "services/UMPRequester.h"

QUOR_COMPONENT(PrivacyManager);

namespace {

struct ConsentFlag {
  std::shared_ptr<std::atomic<bool>> requesting = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace

// The callback captures this shared pointer, not the manager, so a callback that comes late still
// has a flag to clear.
std::shared_ptr<std::atomic<bool>> PrivacyManager::RequestingUMPConsent() {
  return quor::Services::Get().Keep<ConsentFlag>([] { return std::make_unique<ConsentFlag>(); }).requesting;
}

void PrivacyManager::OnBegin() {
  StartRoutine(RequestUMPConsent(false));
}

bool PrivacyManager::Ask(bool modifyConsent) {
  const auto requesting = RequestingUMPConsent();
  // Raised before the call, because the callback may arrive before the call returns; raised
  // afterwards, it would wipe out that answer and the pass would wait for the time-out.
  requesting->store(true, std::memory_order_release);
  try {
    UMPRequester::Instance().RequestUMPConsent(modifyConsent, [requesting] { requesting->store(false, std::memory_order_release); });
    return true;
  } catch (const quor::android::JavaException& e) {
    quor::Log::Exception(std::string("The consent bridge failed: ") + e.what() + "; going on without consent");
    requesting->store(false, std::memory_order_release);
    return false;
  }
}

bool PrivacyManager::FormShowing() {
  try {
    return UMPRequester::Instance().IsFormShowing();
  } catch (const quor::android::JavaException&) {
    // Reads as no form, so the waiting time keeps counting and the pass can still end.
    return false;
  }
}

std::pair<bool, const char*> PrivacyManager::ReadAnswer() {
  try {
    // Where GDPR does not apply, the answer is consent, without asking for the state.
    if (!GDPRApplies()) return {true, "true"};
    const bool consent = GDPRConsentState();
    return {consent, consent ? "true" : "false"};
  } catch (const quor::android::JavaException& e) {
    quor::Log::Exception(std::string("The consent bridge cannot tell the answer: ") + e.what() + "; going on without consent");
    return {false, "false"};
  }
}

quor::Routine PrivacyManager::RequestUMPConsent(bool modifyConsent) {
  quor::Log::Info("#RequestUMPConsent");
  const auto requesting = RequestingUMPConsent();
  bool answered = Ask(modifyConsent);
  // Time with the form in front of the player does not count: the player is choosing.
  double waited = 0.0;
  double last = quor::Time::UnscaledElapsed();
  while (answered && requesting->load(std::memory_order_acquire)) {
    const double now = quor::Time::UnscaledElapsed();
    // With the limit at 8, 3 s of silence, 20 s with the form showing and 5 s more of silence end
    // the wait, because the 20 s are not added.
    if (!FormShowing()) waited += now - last;
    last = now;
    if (waited >= ConsentTimeout) {
      char seconds[32];
      std::snprintf(seconds, sizeof seconds, "%g", static_cast<double>(ConsentTimeout));
      quor::Log::Warning(std::string("The consent bridge did not answer in ") + seconds + " s; going on without consent");
      answered = false;
      break;
    }
    co_await quor::NextFrame();
  }

  std::pair<bool, const char*> answer{false, "false"};
  if (answered) answer = ReadAnswer();
  quor::firebase::crash_reporting::SetCollectionEnabled(answer.first);
  quor::firebase::analytics::SetAnalyticsCollectionEnabled(answer.first);
  quor::firebase::analytics::SetUserProperty(quor::firebase::analytics::UserPropertyAllowAdPersonalizationSignals, answer.second);

  // A pass that modifies consent leaves FirebaseInit alone; the first pass starts it after the
  // switches above are set.
  if (!modifyConsent) {
    if (FirebaseInit::HasInstance()) {
      FirebaseInit::Instance().Init();
    } else {
      quor::Log::Error("There is no FirebaseInit to start after the consent pass");
    }
  }
  Ready = true;
}

bool PrivacyManager::GDPRApplies() { return UMPRequester::Instance().GDPRApplies(); }
bool PrivacyManager::GDPRConsentState() { return UMPRequester::Instance().GDPRConsentState(); }
void PrivacyManager::ResetUMPConsent() { UMPRequester::Instance().ResetUMPConsent(); }
