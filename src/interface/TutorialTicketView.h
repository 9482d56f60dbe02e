#pragma once

#include "interface/GuiView.h"
#include "platform/routine/Routine.h"

// The ticket hint: points at the coin counter once a supply ship can be bought. The first
// time on a phone only the counter can be pressed until the launch menu opens; otherwise it
// goes by itself once the lander is flying and a few seconds have passed.
class TutorialTicketView : public GuiView {
 public:
  static constexpr double LaterTicketSeconds = 5.0;

  void DoTutorial();

 private:
  quor::Routine Ticket();
};
