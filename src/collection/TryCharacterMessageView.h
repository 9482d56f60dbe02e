#pragma once

#include <optional>
#include <string>

#include "collection/Character.h"
#include "interface/GuiView.h"
#include "platform/scene/Ref.h"

class GuiButton;
class TextSource;

// The trial offer on a platform: a character not owned yet, with its model and name, to fly for
// one flight. Play swaps to it and starts the banner's countdown; Back closes the offer.
class TryCharacterMessageView : public GuiView {
 public:
  quor::Ref<GuiButton> ButtonPlay;
  quor::Ref<GuiButton> ButtonBack;
  quor::Ref<TextSource> CharacterName;
  quor::Ref<quor::Object> CharacterParent;
  quor::Ref<quor::Object> referenceTransform;
  std::string characterName;

  void Fields(quor::FieldVisitor& f) override;
  void OnWake() override;
  void OnBegin() override;
  void ShowAnimated() override;
  bool OnMenuButton() override;
  bool HandlesMenuButton() override;

  // A character to offer: not owned, not the one offered last, never the two specials.
  static std::optional<Character> SelectCharacter();
  void LoadCharacter();
  void TryCharacter();

 private:
  quor::Routine WaitForConfiguration();

  bool playReady_ = false;
};
