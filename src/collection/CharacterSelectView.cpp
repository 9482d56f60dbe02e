/*
 * Builds a row of cells, one for each model under CharactersParent that is named after an enabled
 * character, and runs it as a scrolling picker. Cells are made in batches from OnBegin, and
 * ShowAnimated finishes the rest when the view opens; both go through MakeSomeCells, which keeps
 * its place in nextCell_. While visible, OnFrame settles selectedButton from the scroll or the
 * focus, then gives the cells their target place and size. Opening switches the game's input and
 * camera off and HideAnimated switches them on again, so the two must stay paired.
 */
#include "collection/CharacterSelectView.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "collection/CharacterSelectItemView.h"
#include "collection/Characters.h"
#include "collection/MaterialBackup.h"
#include "core/Game.h"
#include "core/GameInput.h"
#include "core/GameVars.h"
#include "core/SaveGame.h"
#include "flight/MainCamera.h"
#include "interface/Gui.h"
#include "interface/GuiViews.h"
#include "interface/GuiButton.h"
#include "interface/GuiScroll.h"
#include "interface/ScriptLocalization.h"
#include "interface/TextSource.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "services/ViewRegistry.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneManager.h"

QUOR_COMPONENT(CharacterSelectView);

namespace {

// How many places from the selected cell a cell stays active.
constexpr int ActiveWindow = 6;
constexpr float FalconRaise = 14.0f;
const glm::vec3 ModelPlace{0.0f, 0.0f, -8.0f};

quor::Camera* GameCamera() {
  if (!Game::HasInstance() || !Game::Instance().MainCamera) return nullptr;
  return Game::Instance().MainCamera->Camera.Get();
}

void SetGameCameraEnabled(bool enabled) {
  if (quor::Camera* camera = GameCamera()) camera->SetEnabled(enabled);
}

void SetGameInput(bool enabled) {
  if (GameInput::HasInstance()) GameInput::Instance().Enabled = enabled;
}

}  // namespace

void CharacterSelectView::OnWake() {
  GuiView::OnWake();
  if (GuiViews* views = Gui::Views()) Register(*views, views->CharacterSelect, *this);
}

void CharacterSelectView::Fields(quor::FieldVisitor& f) {
  GuiView::Fields(f);
  f("CloseButton", CloseButton);
  f("ResetGame", ResetGame);
  f("Separation", Separation);
  f("CenterScale", CenterScale);
  f("ButtonTemplate", ButtonTemplate);
  f("CharactersParent", CharactersParent);
  f("Scroll", Scroll);
  f("NotOwnedMaterial", NotOwnedMaterial);
  f("CountText", CountText);
  f("Buttons", Buttons);
  f("selectedButton", selectedButton);
}

void CharacterSelectView::OnBegin() {
  GuiView::OnBegin();
  // Nineteen cells at once would be a hitch in the frame the menus start.
  StartRoutine(MakeCellsOverFrames());
}

// Nineteen models at four a frame take five calls, the last making three and finishing the setup.
// If the view opens in between, ShowAnimated makes the rest, and the next call here finds made_
// set and ends the routine.
quor::Routine CharacterSelectView::MakeCellsOverFrames() {
  while (MakeSomeCells(CellsPerFrame)) co_await quor::NextFrame();
}

void CharacterSelectView::MakeCells() { MakeSomeCells(SIZE_MAX); }

bool CharacterSelectView::MakeSomeCells(size_t count) {
  if (made_ || !CharactersParent) return false;
  // Sorted only once, since the batches move models out of CharactersParent and a second walk
  // would miss them.
  if (!sorted_) {
    sorted_ = true;
    std::vector<quor::Object*> others;
    for (const auto& child : CharactersParent->Children()) {
      // ByName searches the enabled characters, so a disabled character's model is destroyed with
      // the unknown children.
      if (Characters::ByName(child->Name())) {
        models_.emplace_back(child.get());
      } else {
        others.push_back(child.get());
      }
    }
    for (quor::Object* other : others) quor::Object::Destroy(other);
  }
  quor::Object* content = Scroll && Scroll->Content ? Scroll->Content.Get() : CharactersParent.Get();
  for (; nextCell_ < models_.size() && count > 0 && ButtonTemplate; ++nextCell_, --count) {
    quor::Object* model = models_[nextCell_].Get();
    if (!model) continue;
    const size_t i = nextCell_;
    quor::Object* copy = quor::Object::Instantiate(*ButtonTemplate, &content->GetTransform());
    copy->SetName(model->Name() + "Cell");
    quor::Transform& t = copy->GetTransform();
    t.SetLocalPosition({Separation * static_cast<float>(i), 0.0f, 0.0f});
    t.SetLocalScale(glm::vec3(1.0f));
    copy->SetActive(true);
    auto* cell = copy->GetComponent<CharacterSelectItemView>();
    if (!cell) continue;
    Buttons.emplace_back(cell);
    // The sort kept only names that ByName finds, which is what allows the dereference; the roster
    // must not change between the two.
    cell->Character = *Characters::ByName(model->Name());
    cell->Index = static_cast<int32_t>(i);
    // The targets start at the cell's present state: TargetScale is zero by default, and OnFrame
    // sets targets only while the view is visible.
    cell->TargetPosition = t.LocalPosition();
    cell->TargetScale = glm::vec3(1.0f);
    if (cell->Title) {
      const std::string name = cell->Character.DisplayName();
      cell->Title->SetString("Character", name.empty() ? cell->Character.Name : name);
    }
    const std::string id = cell->Character.Name;
    quor::Ref<CharacterSelectItemView> ref(cell);
    if (cell->CharacterButton) cell->CharacterButton->Click = [this, ref] {
      if (ref) CharacterButton(*ref.Get());
    };
    if (cell->PlayButton) cell->PlayButton->Click = [this, id] { LoadCharacter(id); };
    if (cell->Content) {
      if (id == "Falcon9") {
        quor::Transform& c = cell->Content->GetTransform();
        c.SetLocalPosition(c.LocalPosition() + glm::vec3(0.0f, FalconRaise, 0.0f));
      }
      model->GetTransform().SetParent(&cell->Content->GetTransform(), false);
      model->GetTransform().SetLocalPosition(ModelPlace);
      // Model() takes the first child of Content, so the model has to come before whatever the
      // template already holds there.
      model->GetTransform().SetAsFirstSibling();
    }
  }
  // Without a template no cell can be made, so this goes on to the final setup instead of
  // reporting work that would never end.
  if (nextCell_ < models_.size() && ButtonTemplate) return true;
  made_ = true;
  if (ButtonTemplate) ButtonTemplate->SetActive(false);
  if (CloseButton) CloseButton->Click = [this] { HideAnimated(); };
  if (ResetGame) ResetGame->Click = [] {
    SaveGame::ClearSaveGame();
    if (Gui* gui = Gui::Instance()) gui->HideAll();
    quor::SceneManager::Get().LoadSingle("Splash");
  };
  if (Gui* gui = Gui::Instance()) {
    focusSubscription_ = gui->FocusChanged.Subscribe([this](GuiView* view) { OnFocusChanged(view); });
  }
  return false;
}

void CharacterSelectView::OnTeardown() {
  // The handler captures this view, so it must be removed before the view goes; zero stands for no
  // subscription.
  if (Gui* gui = Gui::Instance(); gui && focusSubscription_) gui->FocusChanged.Unsubscribe(focusSubscription_);
  focusSubscription_ = 0;
  GuiView::OnTeardown();
}

// Finds a model whether or not it has its cell yet: one still directly under CharactersParent is
// matched by its own name, one in a cell is reached through the cell, whose object has Cell added
// to the name.
quor::Object* CharacterSelectView::CharacterMesh(const std::string& id) const {
  if (!CharactersParent) return nullptr;
  for (const auto& child : CharactersParent->Children()) {
    if (auto* cell = child->GetComponent<CharacterSelectItemView>()) {
      if (quor::Object* model = cell->Model(); model && model->Name() == id) return model;
    } else if (child->Name() == id) {
      return child.get();
    }
  }
  // The cells live in the scroll's content when that is not the models' parent.
  for (const auto& button : Buttons) {
    if (quor::Object* model = button ? button->Model() : nullptr; model && model->Name() == id) return model;
  }
  return nullptr;
}

void CharacterSelectView::GoToCharacter(int index) {
  if (Scroll) Scroll->TargetOffset = {-Separation * static_cast<float>(index), 0.0f, 0.0f};
}

void CharacterSelectView::ShowAnimated() {
  MakeCells();
  Show();
  const std::string current = SaveGame::Instance().CurrentCharacter();
  const Characters& roster = Characters::Instance();
  for (size_t i = 0; i < Buttons.size(); ++i) {
    CharacterSelectItemView* cell = Buttons[i].Get();
    if (!cell) continue;
    const std::string& id = cell->Character.Name;
    if (id == current) {
      selectedButton = static_cast<int32_t>(i);
      if (Scroll) {
        Scroll->SetOffset({-Separation * static_cast<float>(i), 0.0f, 0.0f});
        Scroll->TargetOffset = Scroll->Offset();
        Scroll->UpdateContentPosition();
      }
      if (Gui* gui = Gui::Instance(); gui && cell->CharacterButton) gui->UpdateFocus(cell->CharacterButton.Get());
    }
    const bool doubleCoin = id == roster.DoubleCoinCharacter;
    if ((doubleCoin || id == roster.InstantArrivalCharacter) && cell->SpecialText) {
      cell->SpecialText->SetText(doubleCoin ? ScriptLocalization::DoubleCoinDescription()
                                            : ScriptLocalization::InstantArrivalDescription());
      cell->SpecialText->SetInteger("Bonus", GameVars::SpecialCharacterBonus);
      if (cell->SpecialBling) cell->SpecialBling->PlaySingle(doubleCoin ? "LoopBling1" : "LoopBling2");
    }
  }
  SetGameInput(false);
  // The carousel covers the screen once it is in: the game need not be drawn behind it.
  if (HasSequence("Intro")) {
    Play("Intro", [] { SetGameCameraEnabled(false); });
  } else {
    SetGameCameraEnabled(false);
  }
  UpdateCharactersMaterials();
  for (const auto& cell : Buttons) {
    if (cell && cell->HasSequence("Intro")) cell->Play("Intro");
  }
  UpdateCountText();
}

void CharacterSelectView::HideAnimated() {
  SetGameInput(true);
  // The game has to be drawn again before the outro uncovers it.
  SetGameCameraEnabled(true);
  for (const auto& cell : Buttons) {
    if (cell && cell->HasSequence("Outro")) cell->Play("Outro");
  }
  GuiView::HideAnimated();
}

void CharacterSelectView::UpdateCountText() {
  if (!CountText) return;
  CountText->SetInteger("N", Characters::OwnedCount());
  CountText->SetInteger("T", Characters::Total());
}

// Measures the cells where they are now, including the room made for the selected one, which keeps
// the choice from flickering. With the default sizes and settled cells, the selection passes from
// cell 0 to cell 1 at an offset of about -10.06, but returns to cell 0 only at about -6.04. With
// no live cell the selection stays as it was.
int CharacterSelectView::NearestCell() const {
  const glm::vec3 offset = Scroll ? Scroll->Offset() : glm::vec3(0.0f);
  int best = selectedButton;
  float bestDistance = 0.0f;
  bool found = false;
  for (size_t i = 0; i < Buttons.size(); ++i) {
    const CharacterSelectItemView* cell = Buttons[i].Get();
    if (!cell) continue;
    const float d = glm::length(cell->GetTransform().LocalPosition() + offset);
    if (!found || d < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = d;
      found = true;
    }
  }
  return best;
}

glm::vec3 CharacterSelectView::TargetPositionOf(int i, int s) const {
  const float x = Separation * static_cast<float>(i);
  // Half of the extra width of the enlarged cell, given to each side: 0.5 * 16.1 * (1.5 - 1) =
  // 4.025. With cell 1 selected, cell 2 goes to 32.2 + 4.025 = 36.225, and cells on the same side
  // stay 16.1 apart.
  const float room = 0.5f * Separation * (CenterScale - 1.0f);
  if (i < s) return {x - room, 0.0f, 0.0f};
  if (i > s) return {x + room, 0.0f, 0.0f};
  return {x, 0.0f, 0.0f};
}

void CharacterSelectView::OnFrame() {
  GuiView::OnFrame();
  if (!Visible) return;
  if (Scroll) {
    const float window = Scroll->Window().Size().x;
    // One window wider than the distance from first to last cell, so that both can reach the
    // middle: 19 cells give 18 * 16.1 = 289.8 plus the window. Counting at least one cell keeps
    // the unsigned subtraction from wrapping when there are none.
    Scroll->ContentSize = {Separation * static_cast<float>(std::max<size_t>(Buttons.size(), 1) - 1) + window,
                           Scroll->Window().Size().y, 0.0f};
  }
  if (!Gui::TV()) {
    selectedButton = NearestCell();
  } else if (Gui* gui = Gui::Instance(); gui && gui->FocusView) {
    for (const auto& cell : Buttons) {
      if (cell && gui->FocusView->IsParent(cell.Get())) selectedButton = cell->Index;
    }
  }
  for (size_t i = 0; i < Buttons.size(); ++i) {
    CharacterSelectItemView* cell = Buttons[i].Get();
    if (!cell) continue;
    const int index = static_cast<int>(i);
    cell->Selected(index == selectedButton);
    // The comparison is strict, so five cells on either side stay active: with cell 10 selected,
    // cells 5 to 15.
    cell->GetObject().SetActive(std::abs(index - selectedButton) < ActiveWindow);
    cell->TargetScale = glm::vec3(index == selectedButton ? CenterScale : 1.0f);
    cell->TargetPosition = TargetPositionOf(index, selectedButton);
  }
}

void CharacterSelectView::UpdateCharactersMaterials() {
  std::vector<quor::Object*> models;
  for (const auto& cell : Buttons) {
    if (!cell) continue;
    cell->DressAnimator();
    if (quor::Object* model = cell->Model()) models.push_back(model);
  }
  if (CharactersParent) {
    for (const auto& child : CharactersParent->Children()) {
      if (child->GetComponent<CharacterSelectItemView>()) continue;
      CharacterSelectItemView::DressModelAnimator(*child);
      models.push_back(child.get());
    }
  }
  for (quor::Object* model : models) {
    // Restoring comes first for two reasons: a character owned since the last call gets its
    // authored look back, and Backup, which overwrites what it held, does not store the locked
    // material as the authored one.
    MaterialBackup::RestoreAll(*model);
    if (Characters::IsOwned(model->Name()) || !NotOwnedMaterial) continue;
    for (quor::Renderer* renderer : model->GetComponentsInChildren<quor::Renderer>(true)) {
      const auto& material = renderer->SharedMaterial;
      if (!material) continue;
      const std::string& shader = material->ShaderName();
      if (shader != ToonShader && shader != UnlitTextureShader) continue;
      MaterialBackup::Backup(*renderer);
      renderer->SharedMaterial = NotOwnedMaterial;
    }
  }
}

void CharacterSelectView::CharacterButton(CharacterSelectItemView& cell) {
  // A press on a cell off the middle only scrolls to it; a press on the selected one acts as its
  // Play button, and does nothing while that button is inactive.
  if (cell.Index != selectedButton) {
    GoToCharacter(cell.Index);
    return;
  }
  if (cell.PlayButton && cell.PlayButton->GetObject().ActiveInHierarchy() && cell.PlayButton->Click) {
    cell.PlayButton->Click();
  }
}

void CharacterSelectView::LoadCharacter(const std::string& id) {
  if (!Characters::IsOwned(id)) return;
  HideAnimated();
  if (Game::HasInstance()) Game::Instance().LoadCharacter(id);
}

bool CharacterSelectView::OnMenuButton() {
  // While the outro runs the press is left unhandled, so a second one cannot start hiding again.
  if (!Visible || Hiding) return false;
  HideAnimated();
  return true;
}

bool CharacterSelectView::HandlesMenuButton() { return Visible && !Hiding; }

void CharacterSelectView::OnFocusChanged(GuiView* view) {
  // Focus outside the scroll, such as on a close button placed elsewhere, must not move the
  // carousel.
  if (!view || !Scroll || !view->IsParent(Scroll.Get())) return;
  for (const auto& cell : Buttons) {
    if (cell && view->IsParent(cell.Get())) GoToCharacter(cell->Index);
  }
}
