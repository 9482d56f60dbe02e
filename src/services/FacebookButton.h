#pragma once

#include <memory>

#include "interface/GuiButton.h"
#include "platform/scene/Ref.h"

class TextSource;

// The platform menu's Facebook button: signs the player in, or, once signed in, opens the
// friends ranking and shows the player's rank on itself.
class FacebookButton : public GuiButton {
 public:
  quor::Ref<quor::Object> LoggedInContent;
  quor::Ref<quor::Object> LoginContent;
  quor::Ref<TextSource> PositionText;

  void Fields(quor::FieldVisitor& f) override;
  void OnBegin() override;
  void ShowAnimated() override;
  void OnClick();
  bool LoginRunning() const { return *loginIn_; }

 private:
  std::shared_ptr<bool> loginIn_ = std::make_shared<bool>(false);
};
