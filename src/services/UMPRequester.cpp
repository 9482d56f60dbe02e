/*
 * Calls the consent bridge's Java object by method name. The constructor gets the current
 * activity, creates the bridge object and hands it the activity, so that has happened before
 * another method can run. RequestUMPConsent wraps its callback in a proxy, and the bridge reports
 * back through that proxy's Invoke.
 */
#include "services/UMPRequester.h"

#include "platform/app/Log.h"
#include "platform/services/ConsentPlatform.h"

namespace android = quor::android;

UMPRequester::UMPRequesterCallback::UMPRequesterCallback(std::function<void()> callback)
    : JProxy(quor::ConsentPlatform::CallbackInterface), callback(std::move(callback)) {}

android::JValue UMPRequester::UMPRequesterCallback::Invoke(const std::string& method, std::vector<android::JValue>) {
  // OnComplete is the one method answered here; another name raises an exception instead of
  // passing unnoticed.
  if (method != "OnComplete") throw android::JavaException("UMPRequesterCallback has no method " + method);
  quor::Log::Info("UMPRequesterCallback.OnComplete");
  if (callback) callback();
  return {};
}

UMPRequester& UMPRequester::Instance() {
  return quor::Services::Get().Keep<UMPRequester>([] { return std::make_unique<UMPRequester>(); });
}

UMPRequester::UMPRequester() {
  {
    const android::JClass player(quor::AndroidBridge::PlayerClass);
    currentActivity = android::As<std::shared_ptr<android::JObject>>(player.GetStatic("currentActivity"), "currentActivity");
  }
  const android::JClass bridge(quor::ConsentPlatform::BridgeClass);
  nativeUMPRequester = android::As<std::shared_ptr<android::JObject>>(bridge.CallStatic("createInstance", {}), "createInstance");
  // The other methods use this object without a check, so a null must not get past the
  // constructor. Throwing here also means that Keep gets no half-made instance.
  if (!nativeUMPRequester) throw android::JavaException("createInstance answered no object");
  nativeUMPRequester->Call("setActivity", {currentActivity});
}

void UMPRequester::RequestUMPConsent(bool modifyConsent, std::function<void()> callback) {
  auto proxy = std::make_shared<UMPRequesterCallback>(std::move(callback));
  nativeUMPRequester->Call("requestConsent", {std::shared_ptr<android::JProxy>(proxy), modifyConsent});
}

bool UMPRequester::GDPRApplies() { return android::As<bool>(nativeUMPRequester->Call("GDPRApplies", {}), "GDPRApplies"); }

bool UMPRequester::GDPRConsentState() {
  return android::As<bool>(nativeUMPRequester->Call("GDPRConsentState", {}), "GDPRConsentState");
}

void UMPRequester::ResetUMPConsent() { nativeUMPRequester->Call("resetConsent", {}); }

bool UMPRequester::IsFormShowing() { return android::As<bool>(nativeUMPRequester->Call("isFormShowing", {}), "isFormShowing"); }
