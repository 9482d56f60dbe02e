#include "services/ConsentFormView.h"

#include "interface/Gui.h"
#include "interface/GuiButton.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/services/ConsentPlatform.h"
#include "platform/services/Services.h"

QUOR_COMPONENT(ConsentFormView);

void ConsentFormView::Fields(quor::FieldVisitor& f) {
  GuiView::Fields(f);
  f("Agree", Agree);
  f("Refuse", Refuse);
}

void ConsentFormView::OnBegin() {
  if (GuiButton* b = Agree.Get()) b->Click = [this] { Choose(true); };
  if (GuiButton* b = Refuse.Get()) b->Click = [this] { Choose(false); };
  // Not before: the GUI root hides every view and clears the touch restriction as it begins.
  if (quor::Services* hub = quor::Services::Find()) {
    hub->Consent().SetFormPresenter(
        [this](bool modifyConsent, std::function<void(bool)> answer) { Ask(modifyConsent, std::move(answer)); });
  }
}

void ConsentFormView::OnTeardown() {
  // An unanswered question goes back to the service, which asks it again through the next view.
  answer_ = nullptr;
  if (quor::Services* hub = quor::Services::Find()) hub->Consent().SetFormPresenter(nullptr);
}

void ConsentFormView::Ask(bool /*modifyConsent*/, std::function<void(bool)> answer) {
  answer_ = std::move(answer);
  ShowAnimated();
  if (Gui* gui = Gui::Instance()) gui->SetOnlyTouchView(this);
}

void ConsentFormView::Choose(bool consent) {
  if (!Asking()) return;
  auto answer = std::move(answer_);
  answer_ = nullptr;
  if (Gui* gui = Gui::Instance()) gui->SetOnlyTouchView(nullptr);
  HideAnimated();
  answer(consent);
}
