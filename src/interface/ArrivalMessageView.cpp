/*
 * Fills in the platform number, shows the message and plays its sequences. The button and, on a
 * TV, a timer both end in Dismiss, which only plays the information part out.
 */
#include "interface/ArrivalMessageView.h"

#include "core/SaveGame.h"
#include "interface/Gui.h"
#include "interface/GuiButton.h"
#include "interface/TextSource.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"

QUOR_COMPONENT(ArrivalMessageView);

void ArrivalMessageView::Fields(quor::FieldVisitor& f) {
  GuiView::Fields(f);
  f("MessageText", MessageText);
  f("DismissButton", DismissButton);
}

void ArrivalMessageView::OnBegin() {
  if (GuiButton* dismiss = DismissButton.Get()) dismiss->Click = [this] { Dismiss(); };
}

void ArrivalMessageView::ShowAnimated() {
  if (TextSource* text = MessageText.Get()) text->SetInteger("Platform", SaveGame::Instance().ArrivalPlatform());
  Show();
  // The loop starts from the end of the intro, so a view without an intro does not loop.
  if (HasSequence("Intro")) Play("Intro", [this] { if (HasSequence("Loop")) Play("Loop"); });
  // An outro left running by an earlier dismissal would work against the new intro.
  StopSingle("InfoOutro");
  StopSingle("InfoIntro");
  PlaySingle("InfoIntro");
  if (Gui::TV()) StartRoutine(DismissIn(TvDismissSeconds));
}

void ArrivalMessageView::Dismiss() {
  StopSingle("InfoIntro");
  PlaySingle("InfoOutro");
}

quor::Routine ArrivalMessageView::DismissIn(float seconds) {
  co_await quor::Seconds(seconds);
  Dismiss();
}
