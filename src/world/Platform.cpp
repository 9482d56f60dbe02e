/*
 * Drives a numbered platform from placement to landing. Place renumbers it, takes a snapshot
 * through ItemState::Current and has ChooseItem pick at most one item, which is kept as a flag.
 * OnLand clears that flag, opens the matching view and records the offer in the save or the run
 * counters. The counters are shared between platforms, so one platform's choice limits those
 * placed after it. In between, OnFrame runs the alarm, the support column, the lamps and the
 * friend marker, with the alarm first because the lamps read whether its sequence is playing.
 */
#include "world/Platform.h"

#include <algorithm>
#include <cmath>

#include "core/Game.h"
#include "core/GameVars.h"
#include "flight/Lander.h"
#include "flight/Trajectory.h"
#include "interface/Gui.h"
#include "interface/GuiTrack.h"
#include "interface/GuiViews.h"
#include "interface/RateUsView.h"
#include "interface/SuppliesArrivalMessageView.h"
#include "interface/SupplyBoxGetView.h"
#include "interface/TextSource.h"
#include "core/SaveGame.h"
#include "platform/anim/Sequence.h"
#include "platform/app/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Layers.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "services/Facebook.h"
#include "services/FacebookPlatformPrompt.h"
#include "services/FriendPlatform.h"
#include "services/NewerSave.h"
#include "world/WorldGenerator.h"
#include "platform/app/RunState.h"

QUOR_COMPONENT(Platform);

namespace {

// Whether the player is signed in to Facebook; none when there is no Facebook manager.
std::optional<bool> SignedInToFacebook() {
  // "No manager" stays apart from "signed out": ChooseItem offers the prompt only for a definite
  // false, while UpdateFriendMarker treats both alike.
  if (!Tarvik::Facebook::HasInstance()) return std::nullopt;
  return Tarvik::Facebook::Instance().State == Tarvik::Facebook::ApiState::LoggedIn;
}

}  // namespace

void Platform::Fields(quor::FieldVisitor& f) {
  Component::Fields(f);
  f("AlarmSequence", AlarmSequence);
  f("AlarmSound", AlarmSound);
  f("Label", Label);
  f("Index", Index);
  f("VerticalColumn", VerticalColumn);
  f("LeftColumn", LeftColumn);
  f("RightColumn", RightColumn);
  f("SupplyBox", SupplyBox);
  f("LightSequence", LightSequence);
  f("FriendMarker", FriendMarker);
}

Platform::RunCounters& Platform::Counters() { return quor::RunState::Get<RunCounters>(); }

// Gathers the inputs in one snapshot, so that ChooseItem works from its arguments and the GameVars
// limits without asking the save or the clock itself.
Platform::ItemState Platform::ItemState::Current() {
  SaveGame& save = SaveGame::Instance();
  ItemState s;
  s.Now = quor::DateTime::Now();
  s.TryingCharacter = save.IsTryingCharacter();
  s.LanderPlatform = save.LanderPlatform();
  s.MaxLanderPlatform = save.MaxLanderPlatform();
  s.ArrivalPlatform = save.ArrivalPlatform();
  s.SupplyBoxLandingTime = save.SupplyBoxLandingTime();
  s.NextTryCharacterAt = save.NextTryCharacterAt();
  s.LastShowRateUsPlatform = save.LastShowRateUsPlatform();
  s.LastFacebookPromptPlatform = save.LastFacebookPromptPlatform();
  s.CharacterArrived = save.CharacterArrived();
  s.DisableFacebookPrompt = save.DisableFacebookPrompt();
  s.FacebookSignedIn = SignedInToFacebook();
  return s;
}

// The branches are in order of priority: the first whose conditions hold takes the platform, and
// the later ones are not tried. The choice changes the shared counters, so calling this twice for
// the same n can give two different answers.
Platform::Item Platform::ChooseItem(int n, const ItemState& s, RunCounters& c) {
  Item item = Item::None;
  // Spacing counts from the last item of any kind: with that on 10 and a minimum of 3, platform 13
  // is the first candidate. Platforms already reached, or not beyond the arrival platform, get
  // nothing.
  const bool candidate = n >= c.lastSessionItem + GameVars::MinPlatformsPerItem && !s.TryingCharacter &&
                         n > s.MaxLanderPlatform && n > s.ArrivalPlatform;
  if (!candidate) {
  } else if (s.Now >= s.SupplyBoxLandingTime && s.LanderPlatform >= GameVars::SupplyBoxStartPlatform &&
             c.sessionSupplyBox < s.MaxLanderPlatform) {
    // As n is above MaxLanderPlatform here, storing it blocks a second box until the lander has
    // got past this one: a box on 12 holds back others until the maximum is 13, or until OnLand
    // resets the counter.
    c.sessionSupplyBox = n;
    item = Item::SupplyBox;
  } else if (s.Now >= s.NextTryCharacterAt && n >= GameVars::TryCharacterStartPlatform &&
             c.sessionLastTryCharacter < s.MaxLanderPlatform) {
    c.sessionLastTryCharacter = n;
    item = Item::TryCharacter;
  } else if (n >= GameVars::ShowRateUsStartPlatform && n >= s.LastShowRateUsPlatform + GameVars::MinPlatformsSinceRateUs &&
             n >= c.sessionLastShowRateUs + GameVars::MinPlatformsSinceRateUs && !s.CharacterArrived) {
    // The save remembers where the prompt was last opened, the run counter where it was last
    // placed. Both must lie far enough back, so a prompt that was placed but never landed on also
    // delays the next.
    c.sessionLastShowRateUs = n;
    item = Item::RateUs;
  } else if (!s.DisableFacebookPrompt && s.FacebookSignedIn.has_value() && !*s.FacebookSignedIn &&
             n >= GameVars::ShowFacebookPromptPlatform &&
             n >= s.LastFacebookPromptPlatform + GameVars::MinPlatformsSinceFacebookPrompt &&
             n >= c.sessionLastFacebookPrompt + GameVars::MinPlatformsSinceFacebookPrompt && !s.CharacterArrived) {
    c.sessionLastFacebookPrompt = n;
    item = Item::FacebookPrompt;
  }
  // Taking the old value into the maximum keeps it from falling when OnLand sets a counter back to
  // -1, so the spacing between items survives a landing.
  c.lastSessionItem = std::max({c.lastSessionItem, c.sessionSupplyBox, c.sessionLastTryCharacter,
                                c.sessionLastShowRateUs, c.sessionLastFacebookPrompt});
  return item;
}

int Platform::LitLamp(int loop, int maxLanderPlatform, int index, int lamps) {
  if (lamps <= 0) return -1;
  // With loop 4 and 3 lamps, an unreached platform lights lamp 4 % 3 = 1 and a reached one 5 % 3 =
  // 2. Adding lamps before the second remainder keeps a negative step in range: -1 gives 2, not
  // -1.
  const int step = maxLanderPlatform >= index ? loop + 1 : loop;
  return ((step % lamps) + lamps) % lamps;
}

Platform::Item Platform::Offered() const {
  // ShowSupplyBox can add a box to a platform that already has another item; the box is then the
  // one reported.
  if (showSupplyBox_) return Item::SupplyBox;
  if (showTryCharacter_) return Item::TryCharacter;
  if (showRateUs_) return Item::RateUs;
  if (showFacebookPrompt_) return Item::FacebookPrompt;
  return Item::None;
}

void Platform::OnBegin() {
  for (auto& lamp : LightSequence) {
    if (lamp) lamp->SetActive(false);
  }
  // Matches the lamps just switched off, so UpdateLamps walks them again only once one is to be
  // lit.
  litLamp_ = -1;
  if (!SupplyBox) {
    const quor::Scene* scene = GetObject().GetScene();
    quor::Log::Error("No SupplyBox for platforms in world " + (scene ? scene->Name() : std::string()));
  }
}

void Platform::Place(int newIndex) {
  Index = newIndex;
  if (TextSource* label = Label ? Label->GetComponent<TextSource>() : nullptr) label->SetInteger("N", newIndex);
  // A platform can be placed again under a new number, so offers left from the old one are dropped
  // before choosing.
  showSupplyBox_ = showTryCharacter_ = showRateUs_ = showFacebookPrompt_ = false;
  switch (ChooseItem(newIndex, ItemState::Current(), Counters())) {
    case Item::SupplyBox: ShowSupplyBox(); break;
    case Item::TryCharacter: showTryCharacter_ = true; break;
    case Item::RateUs: showRateUs_ = true; break;
    case Item::FacebookPrompt: showFacebookPrompt_ = true; break;
    case Item::None: break;
  }
  if (SupplyBox) SupplyBox->SetActive(showSupplyBox_);
}

void Platform::ShowSupplyBox() {
  if (showSupplyBox_) return;
  showSupplyBox_ = true;
  if (SupplyBox) SupplyBox->SetActive(true);
}

void Platform::OnLand() {
  SaveGame& save = SaveGame::Instance();
  RunCounters& counters = Counters();
  GuiViews* views = Gui::Views();
  // At most one branch runs per landing. A trial or Facebook prompt whose platform is no longer
  // beyond the arrival platform is passed over and keeps its flag.
  if (showTryCharacter_ && save.ArrivalPlatform() < Index) {
    showTryCharacter_ = false;
    if (GuiView* message = views ? views->TryCharacterMessage.Get() : nullptr) message->ShowAnimated();
    // The trial has been received, so the counter stops blocking and the new date spaces the next
    // one instead.
    counters.sessionLastTryCharacter = -1;
    save.SetNextTryCharacterAt(quor::DateTime::Now() + GameVars::TryCharacterFrequency());
  } else if (showRateUs_) {
    showRateUs_ = false;
    save.SetLastShowRateUsPlatform(Index);
    save.Save();
    if (RateUsView* rate = views ? views->RateUs.Get() : nullptr) {
      // The tracker gets its target before the view is shown, so that it comes in over this
      // platform.
      if (GuiTrack* track = rate->Track.Get()) track->TrackTransform.Reset(&GetObject());
      rate->ShowAnimated();
    }
  } else if (showFacebookPrompt_ && save.ArrivalPlatform() < Index) {
    showFacebookPrompt_ = false;
    save.SetLastFacebookPromptPlatform(Index);
    save.Save();
    if (auto* prompt = views ? dynamic_cast<FacebookPlatformPrompt*>(views->FacebookPlatformPrompt.Get()) : nullptr) {
      if (GuiTrack* track = prompt->Track.Get()) track->TrackTransform.Reset(&GetObject());
      prompt->ShowAnimated();
    }
  } else if (showSupplyBox_) {
    showSupplyBox_ = false;
    if (SuppliesArrivalMessageView* arrival = views ? views->SuppliesArrivalMessage.Get() : nullptr) arrival->HideAnimated();
    if (SupplyBoxGetView* box = views ? views->SupplyBoxGet.Get() : nullptr) box->ShowAnimated();
    if (SupplyBox) SupplyBox->SetActive(false);
    // Frees the counter for another box; from here the later landing time holds it back.
    counters.sessionSupplyBox = -1;
    save.SetSupplyBoxLandingTime(quor::DateTime::Now() + GameVars::TimeToSupplyBoxNotification);
  } else if (save.ThereIsANewerSave) {
    // Offered only when no branch above took the landing, so it does not open over an item's view.
    if (NewerSave* offer = NewerSave::Find()) offer->ShowNewerSave();
  }

  // The message about a box waiting on the next platform follows that box.
  SuppliesArrivalMessageView* arrival = views ? views->SuppliesArrivalMessage.Get() : nullptr;
  if (!arrival) return;
  // Looks one platform ahead. Without a world generator or a placed neighbour there is no target,
  // and a visible message is hidden below.
  const quor::Object* next = WorldGenerator::HasInstance() ? WorldGenerator::Instance().GetInstance(Index + 1) : nullptr;
  const Platform* nextPlatform = next ? next->GetComponent<Platform>() : nullptr;
  if (nextPlatform && nextPlatform->showSupplyBox_ && nextPlatform->SupplyBox) {
    // Pointed at the box first, so the marker comes in over it.
    if (GuiTrack* track = arrival->Track.Get()) track->TrackTransform.Reset(nextPlatform->SupplyBox.Get());
    if (!arrival->Visible) arrival->ShowAnimated();
  } else if (arrival->Visible && !arrival->Hiding) {
    // The Hiding test keeps a hide already under way from being started again.
    arrival->HideAnimated();
  }
}

void Platform::OnFrame() {
  UpdateAlarm();
  // Also after every placement and floating-origin shift.
  const glm::vec3 position = GetTransform().Position();
  // The column rays are cast only after a move, since the result depends on where the platform
  // stands over the terrain.
  if (position != lastPosition_) {
    UpdateColumn();
    lastPosition_ = position;
  }
  UpdateLamps();
  UpdateFriendMarker();
}

bool Platform::FallingOnThisPlatform() const {
  if (!Game::HasInstance()) return false;
  const Game& game = Game::Instance();
  const Lander* lander = game.CurrentLander.Get();
  // These cheap tests come before the trajectory is built, as this runs every frame for the alarm.
  if (game.OnPlatform || !lander || !lander->FallingFast || !lander->Rigidbody) return false;
  const quor::Collider* deck = GetObject().GetComponent<quor::Collider>();
  if (!deck) return false;
  const quor::RigidBody& body = *lander->Rigidbody;
  // Drag alone: where the lander would come down if nothing pushed it.
  return FallingOn(Trajectory(body, glm::vec3(0.0f)), body.Position(), body.Velocity(), deck->GetBounds(),
                   GetTransform().Position().x);
}

quor::Sequence* Platform::Alarm() const {
  return AlarmSequence ? AlarmSequence->GetComponent<quor::Sequence>() : nullptr;
}

void Platform::UpdateAlarm() {
  quor::Sequence* alarm = Alarm();
  if (FallingOnThisPlatform()) {
    // Play is called only on the change to sounding; without the IsPlaying tests it would be
    // called again each frame of the fall.
    if (alarm && !alarm->IsPlaying()) alarm->Play();
    if (AlarmSound && !AlarmSound->IsPlaying()) AlarmSound->Play();
    return;
  }
  if (alarm && alarm->IsPlaying()) alarm->Stop();
  if (AlarmSound && AlarmSound->IsPlaying()) AlarmSound->Stop();
}

void Platform::UpdateColumn() {
  for (auto* column : {&VerticalColumn, &LeftColumn, &RightColumn}) {
    if (*column) (*column)->SetActive(false);
  }
  const glm::vec3 from = GetTransform().Position();
  const uint32_t terrain = quor::Layers::Mask({"Terrain"});
  const auto hits = [&](const glm::vec3& direction, float distance) {
    return quor::Physics::Raycast(from, direction, distance, terrain);
  };
  // The first ray to hit decides: straight down, then down to the right, then down to the left. If
  // all three miss, the vertical column set here stays the choice.
  quor::Ref<quor::Object>* shown = &VerticalColumn;
  if (hits({0.0f, -1.0f, 0.0f}, 3.5f)) shown = &VerticalColumn;
  else if (hits({1.0f, -1.0f, 0.0f}, 3.0f)) shown = &RightColumn;
  else if (hits({-1.0f, -1.0f, 0.0f}, 3.0f)) shown = &LeftColumn;
  if (*shown) (*shown)->SetActive(true);
}

void Platform::UpdateLamps() {
  const quor::Sequence* sequence = Alarm();
  const bool alarm = sequence && sequence->IsPlaying();
  SaveGame& save = SaveGame::Instance();
  // No lamp is chosen while the alarm sequence plays. That value stays at -1, so the early return
  // below leaves the lamps alone until the alarm ends and the right one is lit again.
  const int lit = alarm ? -1 : LitLamp(save.Loop(), save.MaxLanderPlatform(), Index, static_cast<int>(LightSequence.size()));
  if (lit == litLamp_) return;
  litLamp_ = lit;
  for (size_t i = 0; i < LightSequence.size(); ++i) {
    quor::Object* lamp = LightSequence[i].Get();
    // With lit at -1 no index matches, so every lamp goes dark.
    const bool on = static_cast<int>(i) == lit;
    if (lamp && lamp->ActiveSelf() != on) lamp->SetActive(on);
  }
}

void Platform::UpdateFriendMarker() {
  FriendPlatform* marker = FriendMarker.Get();
  if (!marker || !marker->Visible || marker->Hiding) return;
  const std::optional<bool> signedIn = SignedInToFacebook();
  // A missing Facebook manager counts as signed out here, so the marker is hidden in that case
  // too.
  if (!signedIn.value_or(false)) marker->HideAnimated();
}
