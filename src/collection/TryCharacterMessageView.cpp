/*
 * Offers a random character for a trial and starts the trial when Play is clicked. Showing the
 * view picks the character, remembers it in the save and puts a copy of its carousel mesh under
 * CharacterParent. Play stays inactive until the Firebase configuration is ready, which a routine
 * started in OnBegin waits for. TryCharacter then records the current character, swaps to the
 * offered one and shows the banner, whose countdown later swaps back.
 */
#include "collection/TryCharacterMessageView.h"

#include "collection/CharacterSelectView.h"
#include "collection/Characters.h"
#include "collection/MaterialBackup.h"
#include "collection/TryCharacterBannerView.h"
#include "core/Game.h"
#include "core/SaveGame.h"
#include "interface/Gui.h"
#include "interface/GuiButton.h"
#include "interface/GuiViews.h"
#include "interface/TextSource.h"
#include "platform/app/Random.h"
#include "platform/routine/Routine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"
#include "services/FirebaseInit.h"
#include "services/ViewRegistry.h"
#include "world/WorldGenerator.h"

QUOR_COMPONENT(TryCharacterMessageView);

void TryCharacterMessageView::Fields(quor::FieldVisitor& f) {
  GuiView::Fields(f);
  f("ButtonPlay", ButtonPlay);
  f("ButtonBack", ButtonBack);
  f("CharacterName", CharacterName);
  f("CharacterParent", CharacterParent);
  f("referenceTransform", referenceTransform);
  f("characterName", characterName);
}

void TryCharacterMessageView::OnWake() {
  GuiView::OnWake();
  if (GuiViews* views = Gui::Views()) Register(*views, views->TryCharacterMessage, *this);
}

void TryCharacterMessageView::OnBegin() {
  GuiView::OnBegin();
  if (ButtonBack) ButtonBack->Click = [this] { HideAnimated(); };
  if (ButtonPlay) {
    ButtonPlay->Click = [this] { TryCharacter(); };
    ButtonPlay->GetObject().SetActive(false);
  }
  StartRoutine(WaitForConfiguration());
}

quor::Routine TryCharacterMessageView::WaitForConfiguration() {
  while (!(FirebaseInit::HasInstance() && FirebaseInit::Instance().ReadyToUse)) co_await quor::NextFrame();
  // Kept as a flag because the view may be hidden now; ShowAnimated reads it to decide whether
  // Play appears.
  playReady_ = true;
  // A hidden view keeps its children inactive; showing it brings Play back.
  if (ButtonPlay && Visible) ButtonPlay->GetObject().SetActive(true);
  if (CharacterParent) {
    if (quor::Transform* mimo = CharacterParent->GetTransform().Find("Mimo")) {
      // Mimo serves only as a pattern for position and scale, so it is hidden and LoadCharacter
      // copies its values.
      referenceTransform = &mimo->GetObject();
      mimo->GetObject().SetActive(false);
    }
  }
}

std::optional<Character> TryCharacterMessageView::SelectCharacter() {
  const std::string last = SaveGame::Instance().LastTryCharacter();
  std::vector<Character> candidates;
  for (const Character& c : Characters::PendingList()) {
    if (c.Name == last || c.Name == "Golden" || c.Name == "Orbeck") continue;
    candidates.push_back(c);
  }
  // With one pending character that was also the last one offered, the list is empty and there is
  // no offer this time.
  if (candidates.empty()) return std::nullopt;
  return candidates[static_cast<size_t>(quor::Random::Range(0, static_cast<int>(candidates.size())))];
}

void TryCharacterMessageView::ShowAnimated() {
  const auto character = SelectCharacter();
  // Leaving before the base call keeps the view hidden when there is nothing to offer.
  if (!character) return;
  GuiView::ShowAnimated();
  // This has to follow the base call, because showing the view activates its children, Play and
  // the pattern object among them.
  if (ButtonPlay) ButtonPlay->GetObject().SetActive(playReady_);
  if (referenceTransform) referenceTransform->SetActive(false);
  if (CharacterName) CharacterName->SetString("Character", character->DisplayName());
  // LoadCharacter and a later TryCharacter both read this name, so it is set before the mesh is
  // loaded.
  characterName = character->Name;
  SaveGame::Instance().SetLastTryCharacter(characterName);
  LoadCharacter();
  if (Gui* gui = Gui::Instance(); gui && ButtonBack) gui->UpdateFocus(ButtonBack.Get());
}

void TryCharacterMessageView::LoadCharacter() {
  if (!CharacterParent) return;
  if (quor::Transform* old = CharacterParent->GetTransform().Find("Character")) quor::Object::Destroy(&old->GetObject());
  CharacterSelectView* carousel = Gui::Views() ? Gui::Views()->CharacterSelect.Get() : nullptr;
  quor::Object* mesh = carousel ? carousel->CharacterMesh(characterName) : nullptr;
  if (!mesh) return;
  quor::Object* copy = quor::Object::Instantiate(*mesh, &CharacterParent->GetTransform());
  // The next call finds the copy by this name and destroys it, so offers do not pile up under the
  // parent.
  copy->SetName("Character");
  MaterialBackup::RestoreAll(*copy);
  copy->SetActive(true);
  quor::Transform& t = copy->GetTransform();
  if (referenceTransform) {
    // Mimo is found under the same parent, so its local values fit the copy unchanged.
    t.SetLocalPosition(referenceTransform->GetTransform().LocalPosition());
    t.SetLocalScale(referenceTransform->GetTransform().LocalScale());
  }
  // The quaternion takes w first, so this is no rotation at all; the pattern's own rotation is not
  // copied.
  t.SetLocalRotation(glm::quat(1, 0, 0, 0));
}

void TryCharacterMessageView::TryCharacter() {
  SaveGame& save = SaveGame::Instance();
  // A second confirm during the hide, or a trial already running, would remember the trial's
  // character as the one to come back to.
  if (!Visible || Hiding || save.IsTryingCharacter()) return;
  HideAnimated();
  // Must come before the swap below, since the banner's countdown loads this character back at the
  // end.
  save.SetPreviousCharacter(save.CurrentCharacter());
  save.SetIsTryingCharacter(true);
  if (Game::HasInstance()) Game::Instance().LoadCharacter(characterName);
  if (WorldGenerator::HasInstance()) WorldGenerator::Instance().ClearOnPause();
  if (GuiViews* views = Gui::Views()) {
    // Showing the banner starts the countdown, so it comes after the save and the character are
    // set for the trial.
    if (auto* banner = dynamic_cast<TryCharacterBannerView*>(views->TryCharacterBanner.Get())) banner->ShowAnimated();
  }
}

// The menu button runs the Back button's own handler, so both close the offer the same way. A
// hidden or hiding view returns false.
bool TryCharacterMessageView::OnMenuButton() {
  if (!Visible || Hiding) return false;
  if (ButtonBack && ButtonBack->Click) ButtonBack->Click();
  return true;
}

// Keep this the same condition as the first check in OnMenuButton.
bool TryCharacterMessageView::HandlesMenuButton() { return Visible && !Hiding; }
