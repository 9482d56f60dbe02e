#pragma once

#include <string>

#include "interface/GuiView.h"
#include "platform/scene/Ref.h"

class TextSource;

// The game's own toast for a moment worth a word: a skip-over landing, every hundredth
// platform, the thanks after the rate prompt. Shown at once, it plays "Intro" and is gone
// when that ends.
class AchievementMessage : public GuiView {
 public:
  quor::Ref<TextSource> Text;

  // The registry's toast, else the first one loaded; none without one.
  static AchievementMessage* Find();

  void Fields(quor::FieldVisitor& f) override;
  void OnWake() override;

  void ShowSkipOver();
  void ShowThankYou();
  // The number of the lander's platform, from the save.
  void ShowPlatforms();

 private:
  void ShowMessage(const std::string& text);
};
