#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/AndroidBridge.h"
#include "platform/services/Services.h"

namespace quor {

// The stand-in for the consent platform and the game's own device-side bridge class
// "com.tarvikgames.UMPRequester" that drives it. The player's choice is kept in
// "services/consent-state.json"; knobs come from "services/consent.json".
//
// A flow shows the consent form when consent applies and no choice is stored, or when the
// player asked to change it. The form is the view the game presents (SetFormPresenter): with
// a window, the flow waits a little for the view to be there; headless, or when none comes,
// the form is answered from the knobs.
class ConsentPlatform {
 public:
  static constexpr const char* BridgeClass = "com.tarvikgames.UMPRequester";
  static constexpr const char* CallbackInterface = "com.tarvikgames.UMPRequester$UMPRequesterCallback";

  // How the bridge reports the end of a flow: inside "requestConsent", some frames later on
  // the main thread, from a thread of its own some milliseconds later, or never.
  enum class Completion { Sync, Frames, Thread, Never };
  // What the form answers when the game presents none; None leaves it open for ever.
  enum class Answer { Consent, Refuse, None };

  struct Settings {
    bool gdprApplies = true;
    Answer formAnswer = Answer::Refuse;
    Completion completion = Completion::Frames;
    int delayFrames = 1;
    int delayMs = 20;
    // The bridge class is not in the application.
    bool missing = false;
    // A bridge method that fails ("createInstance", "requestConsent", "GDPRApplies"...).
    std::string throwOn;
    // Whether the form is shown by the game's view (waiting for it a while); by default when a
    // player is at a window, not headless or offscreen.
    std::optional<bool> formView;
    // Frames the form waits for its view before answering from the knobs.
    int formViewWaitFrames = 120;
  };

  // Shows the form; the view calls answer once with the player's choice.
  using FormPresenter = std::function<void(bool modifyConsent, std::function<void(bool consent)> answer)>;

  explicit ConsentPlatform(Services& hub);
  ~ConsentPlatform();

  Settings settings;

  // Defines (or, when missing, leaves out) the bridge class.
  void Install(AndroidBridge& bridge);
  // The view that shows the form; a flow waiting for one is shown at once.
  void SetFormPresenter(FormPresenter presenter);
  bool FormShowing() const { return formShowing_; }

  // The stored choice: true consented, false refused, none not asked yet.
  std::optional<bool> Choice() const { return choice_; }
  void SetChoice(std::optional<bool> choice);

  // The bridge's operations, as its device-side methods do them.
  void RequestConsent(const std::shared_ptr<android::JProxy>& callback, bool modifyConsent);
  bool GDPRApplies() const { return settings.gdprApplies; }
  bool GDPRConsentState() const { return choice_.value_or(false); }
  void ResetConsent() { SetChoice(std::nullopt); }

 private:
  struct Request {
    std::shared_ptr<android::JProxy> callback;
    bool modifyConsent = false;
  };
  void Present(Request request);
  void AnswerFromSettings(const std::shared_ptr<android::JProxy>& callback);
  void Answered(const std::shared_ptr<android::JProxy>& callback, bool consent);
  void Complete(const std::shared_ptr<android::JProxy>& callback);
  void Fail(const std::string& method) const;

  Services& hub_;
  FormPresenter presenter_;
  std::optional<Request> waiting_;  // for its view
  std::optional<Request> shown_;    // by the view, not answered yet
  uint64_t shownSerial_ = 0;
  bool formShowing_ = false;
  std::optional<bool> choice_;
  std::vector<std::thread> threads_;
};

}  // namespace quor
