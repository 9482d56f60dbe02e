/*
 * Presents a character the player has just got and then lets them keep or sell it. ShowAnimated
 * fills the view and starts a routine that waits, plays the opening and moves the focus to the
 * button on offer. Both buttons hide the view and then ask the game to load character_. Hide
 * empties the container and puts the ambient volume back. While an alternate view is set, showing
 * and hiding pass to it instead.
 */
#include "collection/CharacterGetView.h"

#include "collection/CharacterSelectView.h"
#include "collection/Characters.h"
#include "collection/MaterialBackup.h"
#include "core/Game.h"
#include "core/GameVars.h"
#include "core/SaveGame.h"
#include "interface/CreditCounterView.h"
#include "interface/Gui.h"
#include "interface/GuiButton.h"
#include "interface/GuiViews.h"
#include "interface/ScriptLocalization.h"
#include "interface/TextSource.h"
#include "platform/engine/Engine.h"
#include "platform/app/Log.h"
#include "platform/app/Time.h"
#include "platform/audio/AudioMixer.h"
#include "platform/routine/Routine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "services/ViewRegistry.h"
#include "platform/scene/Object.h"
#include "platform/scene/Templates.h"

QUOR_COMPONENT(CharacterGetView);

void CharacterGetView::OnWake() {
  GuiView::OnWake();
  if (GuiViews* views = Gui::Views()) Register(*views, views->CharacterGet, *this);
}

void CharacterGetView::Fields(quor::FieldVisitor& f) {
  GuiView::Fields(f);
  f("Title", Title);
  f("SellText", SellText);
  f("Keep", Keep);
  f("Sell", Sell);
  f("Back", Back);
  f("CharacterContainer", CharacterContainer);
  f("m_AlternateView", m_AlternateView);
}

void CharacterGetView::OnBegin() {
  GuiView::OnBegin();
  if (SellText) SellText->SetInteger("C", GameVars::CoinsForDuplicateCharacter);
}

void CharacterGetView::SetAmbience(float volume) {
  if (Game::HasInstance() && Game::Instance().Mixer) Game::Instance().Mixer->SetFloat("ambientVolume", volume);
}

void CharacterGetView::ShowAnimated(const std::string& characterName, bool duplicate) {
  // The alternate works on its own fields, so character_ and duplicate_ of this view keep their
  // former values.
  if (CharacterGetView* alternate = m_AlternateView.Get()) {
    alternate->ShowAnimated(characterName, duplicate);
    return;
  }
  GuiView::ShowAnimated();
  SetAmbience(-80.0f);
  if (CharacterContainer) {
    for (const auto& child : CharacterContainer->Children()) quor::Object::Destroy(child.get());
  }
  const Character* character = Characters::ByName(characterName);
  // An unknown name falls back to the default character and counts as a duplicate, so Sell is
  // offered rather than Keep.
  if (!character) {
    character = Characters::ByName(Characters::Instance().DefaultCharacter);
    duplicate = true;
  }
  character_ = character ? character->Name : Characters::Instance().DefaultCharacter;
  duplicate_ = duplicate;
  if (Title) {
    Title->SetText(duplicate ? ScriptLocalization::YouGotCharacterAgain() : ScriptLocalization::YouGotCharacter());
    Title->SetString("Character", character ? character->DisplayName() : character_);
  }
  LoadCharacter(character_);
  if (Keep) {
    Keep->GetObject().SetActive(!duplicate);
    Keep->Click = [this] { KeepCharacter(); };
  }
  if (Sell) {
    Sell->GetObject().SetActive(duplicate);
    Sell->Click = [this] { SellCharacter(); };
  }
  // A routine still waiting from an earlier showing is stopped first, as both would use pressed_
  // and the Back button's handler.
  if (opening_) StopRoutine(opening_);
  opening_ = StartRoutine(WaitForOpening());
}

quor::Routine CharacterGetView::WaitForOpening() {
  pressed_ = false;
  Gui* gui = Gui::Instance();
  // Back holds the focus during the wait, so that a confirm cuts the suspense short.
  if (gui && Back) gui->UpdateFocus(Back.Get());
  if (Back) Back->Click = [this] { pressed_ = true; };
  const double start = quor::Time::RealtimeSinceStartup();
  while (quor::Time::RealtimeSinceStartup() - start < SuspenseSeconds && !pressed_) co_await quor::NextFrame();
  if (gui) gui->UpdateFocus(static_cast<GuiView*>(nullptr));
  // The view may have been hidden during the wait. Going on would play the opening and take the
  // focus for a view no longer on screen.
  if (!Visible) co_return;
  if (Back) Back->Click = nullptr;
  if (HasSequence("Open")) Play("Open");
  if (!gui) co_return;
  // ShowAnimated left one of the two buttons active, and that decides the focus: Sell for a
  // duplicate, Keep otherwise.
  if (Keep && Keep->GetObject().ActiveSelf()) {
    gui->UpdateFocus(Keep.Get());
  } else if (Sell && Sell->GetObject().ActiveSelf()) {
    gui->UpdateFocus(Sell.Get());
  }
}

// Copies the model from the carousel's cell, so the carousel keeps its own. Without a carousel, a
// mesh or a container it logs an error and the view shows no model.
void CharacterGetView::LoadCharacter(const std::string& characterName) {
  CharacterSelectView* carousel = Gui::Views() ? Gui::Views()->CharacterSelect.Get() : nullptr;
  quor::Object* mesh = carousel ? carousel->CharacterMesh(characterName) : nullptr;
  if (!mesh || !CharacterContainer) {
    quor::Log::Error(MissingCharacter + characterName);
    return;
  }
  quor::Object* copy = quor::Object::Instantiate(*mesh, &CharacterContainer->GetTransform());
  MaterialBackup::RestoreAll(*copy);
  copy->SetActive(true);
  quor::Transform& t = copy->GetTransform();
  // Position, scale and rotation are all set, so none of the carousel's placement carries over.
  // The 1.4 is in the container's units and isn't shrunk by the scale of 0.1.
  t.SetLocalPosition(characterName == "Falcon9" ? glm::vec3(0.0f, 1.4f, 0.0f) : glm::vec3(0.0f));
  t.SetLocalScale(glm::vec3(0.1f));
  t.SetLocalRotation(glm::quat(1, 0, 0, 0));
}

// Only while the view shows and is not on its way out: a second confirm during the hide (a
// remote's OK lands on the still-focused button) neither pays nor loads twice.
void CharacterGetView::KeepCharacter() {
  if (!Visible || Hiding) return;
  HideAnimated();
  if (Game::HasInstance()) Game::Instance().LoadCharacter(character_);
}

void CharacterGetView::SellCharacter() {
  if (!Visible || Hiding) return;
  HideAnimated();
  SaveGame& save = SaveGame::Instance();
  save.SetCoins(save.Coins() + GameVars::CoinsForDuplicateCharacter);
  // The coins are saved before the counter starts and before the character loads, so the sale
  // doesn't depend on either.
  save.Save();
  GuiViews* views = Gui::Views();
  // The counter is given the gain, not the new total.
  if (CreditCounterView* counter = views ? views->CreditCounter.Get() : nullptr) counter->Count(GameVars::CoinsForDuplicateCharacter);
  if (Game::HasInstance()) Game::Instance().LoadCharacter(character_);
}

void CharacterGetView::Hide() {
  if (CharacterGetView* alternate = m_AlternateView.Get()) {
    alternate->Hide();
    return;
  }
  GuiView::Hide();
  if (CharacterContainer) {
    for (const auto& child : CharacterContainer->Children()) quor::Object::Destroy(child.get());
  }
  SetAmbience(0.0f);
}

void CharacterGetView::LoadAlternate(const std::string& aName) {
  // The old alternate goes first, whatever the name: an empty or unknown one leaves this view to
  // show itself.
  if (CharacterGetView* old = m_AlternateView.Get()) quor::Object::Destroy(&old->GetObject());
  m_AlternateView = nullptr;
  if (aName.empty()) return;
  quor::Object* proto = quor::Engine::Current().GetTemplates().Get(aName);
  if (!proto) return;
  // This has to come while m_AlternateView is null, or Hide would pass to the alternate and leave
  // this view on screen.
  Hide();
  quor::Object* copy = quor::Object::Instantiate(*proto, &GetTransform());
  m_AlternateView = copy->GetComponent<CharacterGetView>();
  // Without the component on the copy the reference stays null and this view goes on serving.
  if (m_AlternateView) m_AlternateView->Hide();
}
