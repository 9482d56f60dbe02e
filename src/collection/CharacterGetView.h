#pragma once

#include <string>

#include "interface/GuiView.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Ref.h"

class GuiButton;
class TextSource;

// The reveal of an arrived ship's character: the model turns up in its container, the title
// announces it, and after a short suspense (or a press of Back) the box opens and offers Keep
// for a new character or Sell for one owned already. Either switches to the character.
class CharacterGetView : public GuiView {
 public:
  quor::Ref<TextSource> Title;
  quor::Ref<TextSource> SellText;
  quor::Ref<GuiButton> Keep;
  quor::Ref<GuiButton> Sell;
  quor::Ref<GuiButton> Back;
  quor::Ref<quor::Object> CharacterContainer;
  quor::Ref<CharacterGetView> m_AlternateView;

  // How long the closed box keeps the player waiting, in real seconds.
  static constexpr double SuspenseSeconds = 3.0;
  static constexpr const char* MissingCharacter = "Can't find character for CharacterGet with name ";

  void Fields(quor::FieldVisitor& f) override;
  void OnWake() override;
  void OnBegin() override;
  void Hide() override;

  void ShowAnimated(const std::string& characterName, bool duplicate);
  using GuiView::ShowAnimated;
  void LoadAlternate(const std::string& aName);
  void LoadCharacter(const std::string& characterName);

  const std::string& CharacterName() const { return character_; }
  bool Duplicate() const { return duplicate_; }

 private:
  quor::Routine WaitForOpening();
  void KeepCharacter();
  void SellCharacter();
  void SetAmbience(float volume);

  std::string character_;
  bool duplicate_ = false;
  bool pressed_ = false;
  quor::RoutineHandle opening_;
};
