/*
 * Switches the button between two contents and two actions. ShowAnimated picks the content from
 * the sign-in state and the rank held by the ranking view, while OnClick looks at the sign-in
 * state alone.
 */
#include "services/FacebookButton.h"

#include "interface/TextSource.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"
#include "services/Facebook.h"
#include "services/FacebookLogin.h"
#include "services/FriendsRankingView.h"

QUOR_COMPONENT(FacebookButton);

namespace {

bool SignedIn() { return Tarvik::Facebook::HasInstance() && Tarvik::Facebook::Instance().State == Tarvik::Facebook::ApiState::LoggedIn; }

FriendsRankingView* Ranking() { return FriendsRankingView::Find(); }

}  // namespace

void FacebookButton::Fields(quor::FieldVisitor& f) {
  GuiButton::Fields(f);
  f("LoggedInContent", LoggedInContent);
  f("LoginContent", LoginContent);
  f("PositionText", PositionText);
}

void FacebookButton::OnBegin() {
  GuiButton::OnBegin();
  quor::Ref<FacebookButton> self(this);
  // The handler holds a reference and tests it, so a click after the button is gone does nothing.
  Click = [self] {
    if (self) self->OnClick();
  };
}

void FacebookButton::ShowAnimated() {
  GuiButton::ShowAnimated();
  const FriendsRankingView* ranking = Ranking();
  const int rank = ranking ? ranking->MePosition : 0;
  // Rank 0 means no rank. Signed in at rank 3, the button shows LoggedInContent with 3; signed in
  // at rank 0, it still shows LoginContent.
  const bool ranked = SignedIn() && rank != 0;
  if (LoggedInContent) LoggedInContent->SetActive(ranked);
  if (LoginContent) LoginContent->SetActive(!ranked);
  if (ranked && PositionText) PositionText->SetInteger("P", rank);
}

void FacebookButton::OnClick() {
  if (!SignedIn()) {
    FacebookLogin::Start(loginIn_);
    return;
  }
  if (FriendsRankingView* ranking = Ranking()) ranking->ShowAnimated();
}
