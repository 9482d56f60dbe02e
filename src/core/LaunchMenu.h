#pragma once

#include <cstdint>

#include "interface/GuiView.h"
#include "platform/app/DateTime.h"
#include "platform/scene/Ref.h"

class GuiButton;
class TextSource;

// The ticket counter: the price, the trip time and the balance, and the button that pays for a
// ship bringing a character.
class LaunchMenu : public GuiView {
 public:
  quor::Ref<GuiButton> StandardLaunch;
  quor::Ref<GuiButton> Close;
  quor::Ref<TextSource> StandardCost;
  quor::Ref<TextSource> StandardTime;
  quor::Ref<TextSource> CurrentCoins;

  void Fields(quor::FieldVisitor& f) override;
  void OnWake() override;
  void ShowAnimated() override;
  bool OnMenuButton() override;
  bool HandlesMenuButton() override;

  // Pays `cost` for a ship due after `time`; too few coins, or a ticket already running, does
  // nothing. True when paid.
  bool Launch(quor::TimeSpan time, int32_t cost);
};
