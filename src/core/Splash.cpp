/*
 * Runs start-up as one routine that must keep its order: the preload begins, the Google Play
 * manager is created and awaited, the sign-in is started unless declined, and the game scene is
 * loaded beside this one. The picture stays up until Game exists and is Ready, then fades, and
 * this scene goes last.
 */
#include "core/Splash.h"

#include "core/Game.h"
#include "core/Tween.h"
#include "platform/app/Log.h"
#include "platform/app/Time.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneManager.h"
#include "services/GooglePlayManager.h"
#include "world/PrePositionPreload.h"

QUOR_COMPONENT(Splash);

void Splash::OnBegin() {
  StartRoutine(Run());
}

quor::Routine Splash::Run() {
  quor::Log::Info("loading scene");
  // The largest data the game reads is read off the frame while the picture shows.
  PrePositionPreload::Start();
  GooglePlayManager::Create();
  while (!GooglePlayManager::HasInstance()) co_await quor::NextFrame();
  // The game loads on without waiting for the sign-in.
  if (!GooglePlayManager::HasDeclinedLogin()) {
    GooglePlayManager& manager = GooglePlayManager::Instance();
    // Runs on the manager, not on this component, whose scene is unloaded at the end.
    manager.StartRoutine(manager.LoginAndLoad());
  }
  quor::SceneManager::Get().LoadAdditive("Game");
  co_await quor::Until([] { return Game::HasInstance() && Game::Instance().Ready; });

  quor::Renderer* picture = GetObject().GetComponentInChildren<quor::Renderer>();
  std::shared_ptr<quor::Material> material = picture ? picture->GetMaterial() : nullptr;
  const double start = quor::Time::Elapsed();
  for (;;) {
    const float elapsed = static_cast<float>(quor::Time::Elapsed() - start);
    if (elapsed >= FadeSeconds) break;
    if (material) {
      // Alpha falls from 0.5 towards 0, passing 0.25 at 0.3 s. Without a material the loop still
      // waits out FadeSeconds.
      const float alpha = Tween::CubicEaseInOut(elapsed / FadeSeconds, 0.5f, -0.5f, 1.0f);
      material->SetColor("_TintColor", {0.5f, 0.5f, 0.5f, alpha});
    }
    co_await quor::NextFrame();
  }
  quor::SceneManager::Get().Unload(quor::SceneManager::Get().SceneOf(GetObject()));
}
