/*
 * Runs a coin box from touch to payout as one routine. The overlap handler starts Drop, which
 * waits frame by frame until the game reports the lander on a platform, then hangs the box on the
 * camera, flies it into place and waits for a tap. Two flags set by button callbacks, clicked_ and
 * opened_, are polled by the routine, and Spin keeps the model turning meanwhile. Game input is
 * off from the moment the camera is found until Pay has run.
 */
#include "world/CoinDrop.h"

#include "core/Game.h"
#include "core/GameInput.h"
#include "core/SaveGame.h"
#include "core/Tween.h"
#include "flight/AutoLander.h"
#include "flight/AutoLander2.h"
#include "flight/Lander.h"
#include "flight/MainCamera.h"
#include "interface/CreditCounterView.h"
#include "interface/Gui.h"
#include "interface/GuiButton.h"
#include "interface/GuiViews.h"
#include "platform/app/Time.h"
#include "platform/physics/Collider.h"
#include "platform/routine/Routine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"

QUOR_COMPONENT(CoinDrop);

namespace {

void SetGameInput(bool enabled) {
  if (GameInput::HasInstance()) GameInput::Instance().Enabled = enabled;
}

}  // namespace

void CoinDrop::Fields(quor::FieldVisitor& f) {
  f("TargetCameraPosition", TargetCameraPosition);
  f("RotateSpeed", RotateSpeed);
  f("Model", Model);
  f("Coins", Coins);
}

void CoinDrop::OnOverlapBegin(quor::Collider& other) {
  // A routine under way or an opened box ignores further touches, so one box cannot pay twice.
  if (routine_ || opened_ || !Game::HasInstance()) return;
  const Lander* lander = Game::Instance().CurrentLander.Get();
  // Objects are compared, not components, so a collider on a child object of the lander does not
  // count.
  if (!lander || &other.GetObject() != &lander->GetObject()) return;
  // The box waits for a player's tap: a developer autopilot flies through it.
  quor::Object& root = other.GetObject().GetTransform().Root().GetObject();
  if (root.GetComponentInChildren<AutoLander>(true) || root.GetComponentInChildren<AutoLander2>(true)) return;
  routine_ = StartRoutine(Drop());
}

void CoinDrop::Pay() {
  // The box opens after a landing: its coins are not the flight's and no crash takes them back.
  SaveGame& save = SaveGame::Instance();
  // With the default 70, a balance of 30 is saved as 100.
  save.SetCoins(save.Coins() + Coins);
  save.Save();
  GuiViews* views = Gui::Views();
  if (CreditCounterView* counter = views ? views->CreditCounter.Get() : nullptr) counter->Count(Coins);
}

void CoinDrop::Spin() {
  if (Model) Model->GetTransform().Rotate({0.0f, RotateSpeed * quor::Time::DeltaTime(), 0.0f});
}

quor::Routine CoinDrop::Drop() {
  for (;;) {
    if (!Game::HasInstance()) co_return;
    Game& game = Game::Instance();
    if (game.OnPlatform) break;
    // A crash before landing ends the wait without a payout.
    if (!game.CurrentLander || game.CurrentLander->IsDead) co_return;
    co_await quor::NextFrame();
  }
  Game& game = Game::Instance();
  ::MainCamera* main = game.MainCamera.Get();
  quor::Camera* camera = main ? main->Camera.Get() : nullptr;
  if (!camera) co_return;
  SetGameInput(false);
  Gui* gui = Gui::Instance();
  // The box is touched through the game camera while it hangs in front of it.
  if (gui) gui->SecondaryCamera = camera;
  GetTransform().SetParent(&camera->GetTransform(), true);
  // Read after the reparenting, so the flight starts and ends in the camera's space.
  const glm::vec3 from = GetTransform().LocalPosition();
  float elapsed = 0.0f;
  while (elapsed < FlySeconds) {
    const float a = Tween::CubicEaseInOut(elapsed / FlySeconds, 0.0f, 1.0f, 1.0f);
    GetTransform().SetLocalPosition(from + (TargetCameraPosition - from) * a);
    Spin();
    co_await quor::NextFrame();
    elapsed += quor::Time::DeltaTime();
  }
  clicked_ = false;
  GuiButton* button = GetObject().GetComponent<GuiButton>();
  // The handler is attached only now, so a tap during the flight does not count.
  if (button) button->Click = [this] { clicked_ = true; };
  while (!clicked_) {
    Spin();
    co_await quor::NextFrame();
  }
  if (button && button->HasSequence("OpenBox")) {
    button->Play("OpenBox", [this] { opened_ = true; });
    while (!opened_) {
      Spin();
      co_await quor::NextFrame();
    }
  }
  opened_ = true;
  Pay();
  SetGameInput(true);
  if (gui) gui->SecondaryCamera = nullptr;
  // Last: the routine ends with its object.
  GetObject().SetActive(false);
}
