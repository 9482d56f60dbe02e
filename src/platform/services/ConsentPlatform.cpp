/*
 * Runs a consent request from the bridge call to the callback. BridgeObject checks the arguments
 * and passes the request to RequestConsent, which completes at once when there is nothing to ask.
 * Otherwise the answer comes from the presented view or from the settings, and both ways meet in
 * Answered, which stores the choice before Complete reports the end. A question is held in
 * waiting_ until a view exists and in shown_ while one displays it.
 */
#include "platform/services/ConsentPlatform.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "platform/app/Log.h"
#include "platform/storage/Files.h"

namespace quor {
namespace {

constexpr const char* StateFile = "consent-state.json";

// An unknown or empty name gives no value, and the constructor then leaves the default setting in
// place.
std::optional<ConsentPlatform::Completion> CompletionNamed(const std::string& name) {
  if (name == "sync") return ConsentPlatform::Completion::Sync;
  if (name == "frames") return ConsentPlatform::Completion::Frames;
  if (name == "thread") return ConsentPlatform::Completion::Thread;
  if (name == "never") return ConsentPlatform::Completion::Never;
  return std::nullopt;
}

std::optional<ConsentPlatform::Answer> AnswerNamed(const std::string& name) {
  if (name == "consent") return ConsentPlatform::Answer::Consent;
  if (name == "refuse") return ConsentPlatform::Answer::Refuse;
  if (name == "none") return ConsentPlatform::Answer::None;
  return std::nullopt;
}

// The object "createInstance" makes: every call goes to the platform by method name.
class BridgeObject : public android::JObject {
 public:
  // The object holds a plain reference, so the platform must outlive it.
  explicit BridgeObject(ConsentPlatform& platform) : platform_(platform) {}

  android::JValue Call(const std::string& method, std::vector<android::JValue> args) override {
    std::string described;
    for (auto& a : args) described += (described.empty() ? "" : ", ") + android::Describe(a);
    Services::Get().Android().calls.Record(method, described);
    // Comes after the record, so a forced failure still appears in the journal, and before any
    // effect of the method.
    if (platform_.settings.throwOn == method) throw android::JavaException("RuntimeException in " + method);
    if (method == "setActivity") {
      if (args.size() != 1 || !std::holds_alternative<std::shared_ptr<android::JObject>>(args[0])) {
        throw android::JavaException("IllegalArgumentException: setActivity needs an activity");
      }
      hasActivity_ = true;
      return {};
    }
    if (method == "requestConsent") {
      // The flag belongs to this instance: setActivity must have been called on the same object,
      // not on another from createInstance.
      if (!hasActivity_) throw android::JavaException("IllegalStateException: no activity");
      if (args.size() != 2) throw android::JavaException("IllegalArgumentException: requestConsent(callback, Boolean)");
      const auto callback = android::As<std::shared_ptr<android::JProxy>>(args[0], "requestConsent's callback");
      const bool modify = android::As<bool>(args[1], "requestConsent's flag");
      // A null proxy pointer passes the type check above, so it is caught here before its
      // interface name is read.
      if (!callback || callback->InterfaceName() != ConsentPlatform::CallbackInterface) {
        throw android::JavaException("IllegalArgumentException: the callback implements another interface");
      }
      platform_.RequestConsent(callback, modify);
      return {};
    }
    if (method == "GDPRApplies") return platform_.GDPRApplies();
    if (method == "GDPRConsentState") return platform_.GDPRConsentState();
    if (method == "resetConsent") {
      platform_.ResetConsent();
      return {};
    }
    if (method == "isFormShowing") return platform_.FormShowing();
    throw android::JavaException(std::string("NoSuchMethodError: ") + ConsentPlatform::BridgeClass + "." + method);
  }

 private:
  ConsentPlatform& platform_;
  bool hasActivity_ = false;
};

}  // namespace

ConsentPlatform::ConsentPlatform(Services& hub) : hub_(hub) {
  const nlohmann::json s = Services::ReadSettings("consent");
  settings.gdprApplies = Services::Knob(s, "gdprApplies", settings.gdprApplies);
  if (auto a = AnswerNamed(Services::Knob<std::string>(s, "formAnswer", ""))) settings.formAnswer = *a;
  if (auto c = CompletionNamed(Services::Knob<std::string>(s, "completion", ""))) settings.completion = *c;
  settings.delayFrames = Services::Knob(s, "delayFrames", settings.delayFrames);
  settings.delayMs = Services::Knob(s, "delayMs", settings.delayMs);
  settings.missing = Services::Knob(s, "missing", settings.missing);
  settings.throwOn = Services::Knob<std::string>(s, "throwOn", "");
  // Set only when the key is present: an empty value lets RequestConsent decide by whether a
  // player is at a window, which an explicit false would override.
  if (s.contains("formView")) settings.formView = Services::Knob(s, "formView", false);
  settings.formViewWaitFrames = Services::Knob(s, "formViewWaitFrames", settings.formViewWaitFrames);

  if (const auto text = Files::ReadText(Services::PathOf(StateFile))) {
    // Parsing without exceptions turns damaged text into a value that is not an object, so the
    // choice stays empty. The null written by a reset is not a boolean and also reads as not asked
    // yet.
    const nlohmann::json state = nlohmann::json::parse(*text, nullptr, false);
    if (state.is_object() && state.contains("choice") && state["choice"].is_boolean()) choice_ = state["choice"].get<bool>();
  }
}

ConsentPlatform::~ConsentPlatform() {
  // Destroying a joinable std::thread ends the program. The join can wait for the rest of a
  // thread's delay and for its callback to return.
  for (auto& t : threads_) t.join();
}

void ConsentPlatform::Install(AndroidBridge& bridge) {
  // Read just here, so changing it later has no effect until Install is called again; throwOn, in
  // contrast, is read at each call.
  if (settings.missing) {
    bridge.Remove(BridgeClass);
    return;
  }
  AndroidBridge::ClassDef def;
  // Captures this, so the platform must outlive the definition's use. Each createInstance gives a
  // new object without an activity, while the choice and the form's state are shared through the
  // platform.
  def.statics = [this](const std::string& method, std::vector<android::JValue>&) -> android::JValue {
    if (method != "createInstance") throw android::JavaException(std::string("NoSuchMethodError: ") + BridgeClass + "." + method);
    if (settings.throwOn == method) throw android::JavaException("RuntimeException in createInstance");
    return std::shared_ptr<android::JObject>(std::make_shared<BridgeObject>(*this));
  };
  bridge.Define(BridgeClass, std::move(def));
}

void ConsentPlatform::SetChoice(std::optional<bool> choice) {
  choice_ = choice;
  Services::WriteState(StateFile, {{"choice", choice ? nlohmann::json(*choice) : nlohmann::json(nullptr)}});
}

void ConsentPlatform::RequestConsent(const std::shared_ptr<android::JProxy>& callback, bool modifyConsent) {
  // Tests whether a choice is stored, not what it is: with a stored refusal and modifyConsent
  // false, ask is false and the flow completes without a form.
  const bool ask = settings.gdprApplies && (modifyConsent || !choice_);
  if (!ask) {
    Complete(callback);
    return;
  }
  // Only a player at a window answers the form; headless and offscreen runs (tests, pictures)
  // answer from the settings, unless these ask for the view.
  const bool player = Engine::Exists() && !Engine::Current().Config().headless && !Engine::Current().Config().offscreen;
  if (!settings.formView.value_or(player)) {
    AnswerFromSettings(callback);
    return;
  }
  if (presenter_) {
    Present({callback, modifyConsent});
    return;
  }
  // The game's view may not be loaded yet: the form waits for it, for a while.
  formShowing_ = true;
  waiting_ = Request{callback, modifyConsent};
  // The delivery is not cancelled when a view arrives in time; SetFormPresenter has then emptied
  // waiting_, and the check makes this do nothing.
  hub_.Deliver(settings.formViewWaitFrames, [this] {
    if (!waiting_) return;
    Log::Warning("The consent form has no view to show it; answering from the consent settings");
    // Copied out and cleared before answering, because a Sync completion runs the callback inside
    // this call and it may start a new request.
    const auto callback = waiting_->callback;
    waiting_.reset();
    formShowing_ = false;
    AnswerFromSettings(callback);
  });
}

void ConsentPlatform::SetFormPresenter(FormPresenter presenter) {
  presenter_ = std::move(presenter);
  // A view that goes while it shows the form leaves the question to the next one.
  if (!presenter_ && shown_) {
    waiting_ = std::move(shown_);
    // Moving from an optional leaves it engaged, so without the reset shown_ would still count as
    // an open question.
    shown_.reset();
    // Makes a late answer from the departed view stale. If it was shown with serial 1, this raises
    // the count to 2 and the next view gets 3, so an answer carrying 1 is dropped.
    ++shownSerial_;
  }
  if (presenter_ && waiting_) {
    Request request = *waiting_;
    waiting_.reset();
    Present(std::move(request));
  }
}

void ConsentPlatform::Present(Request request) {
  formShowing_ = true;
  // The question and its serial are set before the presenter is called, since the view may answer
  // from inside that call.
  shown_ = request;
  const uint64_t serial = ++shownSerial_;
  presenter_(request.modifyConsent, [this, callback = request.callback, serial, done = false](bool consent) mutable {
    // Once, and only from the view still showing this question.
    if (std::exchange(done, true) || serial != shownSerial_) return;
    // Cleared before Answered, whose callback may present another question at once; clearing
    // afterwards would wipe that new one. The callback is the lambda's own copy and survives this.
    shown_.reset();
    Answered(callback, consent);
  });
}

void ConsentPlatform::AnswerFromSettings(const std::shared_ptr<android::JProxy>& callback) {
  switch (settings.formAnswer) {
    case Answer::Consent: Answered(callback, true); break;
    case Answer::Refuse: Answered(callback, false); break;
    // Leaves the form marked as showing and never calls the callback, so the flow stays open.
    case Answer::None: formShowing_ = true; break;
  }
}

void ConsentPlatform::Answered(const std::shared_ptr<android::JProxy>& callback, bool consent) {
  // The form is closed and the choice stored before the callback runs, so a callback that asks for
  // the consent state gets the new answer.
  formShowing_ = false;
  SetChoice(consent);
  Complete(callback);
}

void ConsentPlatform::Complete(const std::shared_ptr<android::JProxy>& callback) {
  // The copied pointer keeps the callback alive until a delayed completion has run.
  auto invoke = [callback] { callback->Invoke("OnComplete", {}); };
  switch (settings.completion) {
    case Completion::Sync: invoke(); break;
    case Completion::Frames: hub_.Deliver(settings.delayFrames, invoke); break;
    case Completion::Thread:
      // The delay is copied, so the thread does not touch the platform or its settings. The
      // callback runs on this thread and must cope with being off the main one.
      threads_.emplace_back([invoke, ms = settings.delayMs] {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        invoke();
      });
      break;
    case Completion::Never: break;
  }
}

}  // namespace quor
