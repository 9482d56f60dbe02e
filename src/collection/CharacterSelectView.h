#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "interface/GuiView.h"
#include "platform/app/Event.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Ref.h"

class CharacterSelectItemView;
class GuiButton;
class GuiScroll;
class TextSource;
namespace quor {
class Material;
}

// The character carousel: every roster model side by side on a horizontal scroll, the cell
// nearest the middle selected and drawn larger. An owned character is played from its cell;
// one not owned is drawn in the locked look and offers nothing to press. Its models are also
// what the reveal and the trial offer clone.
class CharacterSelectView : public GuiView {
 public:
  quor::Ref<GuiButton> CloseButton;
  quor::Ref<GuiButton> ResetGame;
  float Separation = 16.1f;
  float CenterScale = 1.5f;
  quor::Ref<quor::Object> ButtonTemplate;
  quor::Ref<quor::Object> CharactersParent;
  quor::Ref<GuiScroll> Scroll;
  std::shared_ptr<quor::Material> NotOwnedMaterial;
  quor::Ref<TextSource> CountText;
  std::vector<quor::Ref<CharacterSelectItemView>> Buttons;
  int32_t selectedButton = 0;

  // The shaders whose look the locked material replaces; others keep theirs.
  static constexpr const char* ToonShader = "Tarvik/ToonLighting";
  static constexpr const char* UnlitTextureShader = "Unlit/Texture";

  void Fields(quor::FieldVisitor& f) override;
  void OnWake() override;
  void OnBegin() override;
  void OnTeardown() override;
  void ShowAnimated() override;
  void HideAnimated() override;
  void OnFrame() override;
  bool OnMenuButton() override;
  bool HandlesMenuButton() override;

  quor::Object* CharacterMesh(const std::string& id) const;
  void GoToCharacter(int index);
  void CharacterButton(CharacterSelectItemView& cell);
  void LoadCharacter(const std::string& id);
  void UpdateCharactersMaterials();
  void UpdateCountText();

  // Where cell i sits while cell s is selected.
  glm::vec3 TargetPositionOf(int i, int s) const;
  // The cell nearest the middle at the scroll's current offset; the first of equals.
  int NearestCell() const;

 private:
  // The cells are made a few a frame from the view's start, the rest at once when it opens.
  static constexpr size_t CellsPerFrame = 4;
  void MakeCells();
  // Makes up to `count` more cells; true while some are still to make.
  bool MakeSomeCells(size_t count);
  quor::Routine MakeCellsOverFrames();
  void OnFocusChanged(GuiView* view);

  std::vector<quor::Ref<quor::Object>> models_;  // the roster's models, in order, once sorted out
  bool sorted_ = false;
  size_t nextCell_ = 0;
  bool made_ = false;
  int focusSubscription_ = 0;
};
