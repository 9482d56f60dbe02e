#pragma once

#include <array>
#include <string_view>

#include <glm/glm.hpp>

#include "collection/Character.h"
#include "interface/GuiView.h"
#include "platform/scene/Ref.h"

class GuiButton;
class TextSource;
namespace quor {
class Animator;
}

// One cell of the character carousel: the character's model, its name, and Play while it is
// the selected cell of an owned character. It eases toward the place and size the carousel
// gives it.
class CharacterSelectItemView : public GuiView {
 public:
  quor::Ref<quor::Object> Content;
  quor::Ref<TextSource> Title;
  quor::Ref<TextSource> SpecialText;
  quor::Ref<GuiView> SpecialInfo;
  quor::Ref<GuiView> SpecialBling;
  quor::Ref<GuiButton> PlayButton;
  quor::Ref<GuiButton> CharacterButton;
  glm::vec3 TargetPosition{0.0f};
  glm::vec3 TargetScale{0.0f};
  float SmoothTime = 0.15f;
  ::Character Character;
  int32_t Index = 0;
  // The model's animator, found when the carousel dresses its cells.
  quor::Ref<quor::Animator> Animator;

  // Characters whose animation speed follows the cell's growth.
  static constexpr std::array<std::string_view, 15> charactersWithPermanentLoop = {
      "Borvo", "Mimo", "Fish", "FrankensteinBride", "Vantrel", "Octopus", "Glimo", "DJ",
      "Pirrow", "Pellu", "Ulvane", "Hurdok", "Strax", "Creature", "SailorQuor"};

  void Fields(quor::FieldVisitor& f) override;
  void OnFrame() override;

  void Selected(bool selected);
  // The model's animator, in the carousel's pose: flying, level, its loop faded out.
  void DressAnimator();
  // The same for a model that sits in no cell.
  static void DressModelAnimator(quor::Object& model);
  // The cell's character model, the first child of Content.
  quor::Object* Model() const;

 private:
  glm::vec3 positionVelocity_{0.0f};
  glm::vec3 scaleVelocity_{0.0f};
};
