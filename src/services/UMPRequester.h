#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/AndroidBridge.h"

// The thin wrapper over the game's device-side consent bridge: made once per run, it
// forwards every call to the bridge by method name. A failing call raises
// quor::android::JavaException.
class UMPRequester {
 public:
  // The bridge's callback interface: OnComplete ends a consent flow, maybe on another thread.
  class UMPRequesterCallback : public quor::android::JProxy {
   public:
    explicit UMPRequesterCallback(std::function<void()> callback);
    quor::android::JValue Invoke(const std::string& method, std::vector<quor::android::JValue> args) override;

    std::function<void()> callback;
  };

  // Made on first use; an error when the bridge cannot be made (then tried again next time).
  static UMPRequester& Instance();

  UMPRequester();

  void RequestUMPConsent(bool modifyConsent, std::function<void()> callback);
  bool GDPRApplies();
  // True: the player consented.
  bool GDPRConsentState();
  void ResetUMPConsent();
  // Whether the bridge's form is in front of the player.
  bool IsFormShowing();

  std::shared_ptr<quor::android::JObject> currentActivity;
  std::shared_ptr<quor::android::JObject> nativeUMPRequester;
};
