#include "world/Coin.h"

#include "core/Game.h"
#include "flight/Lander.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Object.h"

QUOR_COMPONENT(Coin);

void Coin::OnWake() {
  collider_ = GetComponent<quor::Collider>();
}

void Coin::OnEnable() {
  // A pooled coin comes back collectable.
  Reset();
}

bool Coin::Collected() const { return collider_ && !collider_->Enabled(); }

void Coin::Reset() {
  if (quor::Animation* sequence = GetSequence.Get()) {
    sequence->Stop();
    sequence->SampleFirst(0.0f);
  }
  if (collider_) collider_->SetEnabled(true);
}

void Coin::OnOverlapBegin(quor::Collider& other) {
  if (Collected()) return;
  // Only the lander's own body: a trigger it carries (a beam, a sensor) collects nothing.
  Lander* lander = other.GetObject().GetComponent<Lander>();
  if (!lander || lander->IsDead) return;
  if (collider_) collider_->SetEnabled(false);
  if (Game::HasInstance()) Game::Instance().PickedUpCoin(this);
  if (quor::Animation* sequence = GetSequence.Get()) {
    sequence->Stop();
    sequence->PlayFirst();
  }
  if (quor::AudioSource* sound = CoinSFX.Get()) sound->Play();
}
