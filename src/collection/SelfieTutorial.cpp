/*
 * Shows a selfie spot's hint once the player's lander rests on a platform within this component's
 * collider. Each overlap callback repeats a chain of checks; the first to pass them all sets
 * tutorialShown, plays the marker, places and shows the hint view, and starts a routine that hides
 * it later.
 */
#include "collection/SelfieTutorial.h"

#include "collection/SelfieArea.h"
#include "collection/SelfieTrigger.h"
#include "core/Game.h"
#include "core/SaveGame.h"
#include "flight/Lander.h"
#include "interface/Gui.h"
#include "interface/GuiTrack.h"
#include "interface/GuiViews.h"
#include "interface/TutorialSelfieView.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"

QUOR_COMPONENT(SelfieTutorial);

void SelfieTutorial::Fields(quor::FieldVisitor& f) {
  Component::Fields(f);
  f("SelfieTrigger", Trigger);
}

namespace {

TutorialSelfieView* Hint() { return Gui::Views() ? Gui::Views()->TutorialSelfie.Get() : nullptr; }

}  // namespace

void SelfieTutorial::OnOverlapStay(quor::Collider& other) {
  if (tutorialShown || !Game::HasInstance() || !Game::Instance().OnPlatform) return;
  const Lander* lander = Game::Instance().CurrentLander.Get();
  SaveGame& save = SaveGame::Instance();
  if (!lander || other.GetObject().GetComponentInParent<Lander>(true) != lander || save.Loop() != 0 || save.SelfieTutorialDone()) return;
  SelfieTrigger* trigger = Trigger.Get();
  SelfieArea* area = trigger ? trigger->GetObject().GetComponentInChildren<SelfieArea>(true) : nullptr;
  if (!area) return;
  // Set only once the area is found, so a missing trigger or area is tried again on the next
  // callback. A missing hint view still uses up the one showing.
  tutorialShown = true;
  area->Play("Tutorial");
  TutorialSelfieView* hint = Hint();
  if (!hint) return;
  // The hint stays over the marker while it shows.
  if (GuiTrack* track = hint->Track.Get()) track->TrackTransform = area->TutorialReference;
  hint->ShowAnimated();
  StartRoutine(HideHintLater());
}

quor::Routine SelfieTutorial::HideHintLater() {
  co_await quor::Seconds(HintSeconds);
  // Looked up again because the view may have gone or begun hiding during the wait.
  GuiView* hint = Hint();
  if (hint && hint->Visible && !hint->Hiding) hint->HideAnimated();
}
