/*
 * Shows a short message in a view of its own. OnWake registers the view so that Find can hand it
 * to callers; the public Show methods choose a localized text, and ShowMessage sets it, plays
 * "Intro" and hides the view when that ends.
 */
#include "services/AchievementMessage.h"

#include "core/SaveGame.h"
#include "interface/Gui.h"
#include "interface/GuiViews.h"
#include "interface/ScriptLocalization.h"
#include "interface/TextSource.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "services/ViewRegistry.h"

QUOR_COMPONENT(AchievementMessage);

AchievementMessage* AchievementMessage::Find() {
  GuiViews* views = Gui::Views();
  // Without views there is no slot to point to, so null is passed in its place.
  return RegisteredView<AchievementMessage>(views, views ? &views->AchievementMessage : nullptr);
}

void AchievementMessage::Fields(quor::FieldVisitor& f) {
  GuiView::Fields(f);
  f("Text", Text);
}

void AchievementMessage::OnWake() {
  GuiView::OnWake();
  if (GuiViews* views = Gui::Views()) Register(*views, views->AchievementMessage, *this);
}

void AchievementMessage::ShowSkipOver() { ShowMessage(ScriptLocalization::SkipOver()); }

void AchievementMessage::ShowThankYou() { ShowMessage(ScriptLocalization::ThankYou()); }

void AchievementMessage::ShowPlatforms() {
  std::string text = ScriptLocalization::PlatformCount();
  const std::string number = std::to_string(SaveGame::Instance().LanderPlatform());
  // The search goes on behind the inserted number: with 300, "{N} of {N}" is changed at 0, then
  // searched from 3 and changed at 7.
  for (size_t at = text.find("{N}"); at != std::string::npos; at = text.find("{N}", at + number.size())) {
    text.replace(at, 3, number);
  }
  ShowMessage(text);
}

void AchievementMessage::ShowMessage(const std::string& text) {
  // A toast still playing ends first, so its hide does not fall on this one.
  StopCurrentSequence();
  // Shown first: the text wakes with it and only then knows its placeholder.
  Show();
  // With no text source set, the view still plays and hides.
  if (TextSource* source = Text.Get()) source->SetString("Text", text);
  Play("Intro", [this] { Hide(); });
}
