/*
 * Opens the character carousel in the booted game and checks the animators of its cells. The
 * selected cell in the middle must play its permanent loop at full weight while the others have it
 * faded out. The first half reads animator state cell by cell; the second compares body positions
 * some frames apart, to show that the state reaches the model.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "collection/CharacterSelectItemView.h"
#include "collection/CharacterSelectView.h"
#include "core/SaveGame.h"
#include "interface/Gui.h"
#include "interface/GuiViews.h"
#include "platform/anim/Animator.h"
#include "platform/scene/Object.h"
#include "support/BootFromSplash.h"
#include "support/EngineTest.h"

namespace quor::testing::carouselanimation {

bool HasPermanentLoop(const std::string& id) {
  const auto& ids = CharacterSelectItemView::charactersWithPermanentLoop;
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The real game's carousel, opened on a character whose loop follows its cell's growth.
class CarouselAnimationTest : public EngineTest {};

TEST_F(CarouselAnimationTest, EveryModelFliesLevelAndOnlyTheMiddleCellPlaysItsLoop) {
  ASSERT_GT(BootFromSplash(engine()), 0);
  SaveGame& save = SaveGame::Instance();
  // The character is made owned and current before the carousel opens, so that it opens with this
  // one in the middle.
  save.SetCharacterOwned("Mimo", true);
  save.SetCurrentCharacter("Mimo");
  Frames(10);
  CharacterSelectView& carousel = *Gui::Views()->CharacterSelect;
  carousel.ShowAnimated();
  // One second for the opening and the blends to settle; the checks below allow just 0.02 of
  // difference.
  Frames(60);
  const CharacterSelectItemView& middle = *carousel.Buttons[static_cast<size_t>(carousel.selectedButton)];
  ASSERT_EQ(middle.Character.Name, "Mimo");

  int loops = 0;
  for (const auto& cell : carousel.Buttons) {
    const std::string& id = cell->Character.Name;
    ASSERT_TRUE(cell->Animator) << id << " has its model's animator";
    const Animator& animator = *cell->Animator;
    EXPECT_EQ(&animator.GetObject(), cell->Model()) << id;
    EXPECT_TRUE(animator.GetBool("flying")) << id;
    EXPECT_EQ(animator.GetFloat("direction"), 0.5f) << id;
    ASSERT_TRUE(animator.HasLayer("PermanentLoop")) << id;
    // Inactive cells are checked for their set-up above, but their state, weight and speed are not
    // looked at.
    if (!cell->GetObject().ActiveSelf()) continue;
    EXPECT_EQ(animator.CurrentState(), "Flying") << id;
    const bool selected = cell.Get() == &middle;
    EXPECT_NEAR(animator.LayerWeight("PermanentLoop"), selected ? 1.0f : 0.0f, 0.02f) << id;
    // Characters in the permanent-loop list stop entirely outside the middle, at speed 0. The
    // others keep running at 1 wherever they are.
    const float speed = HasPermanentLoop(id) ? (selected ? 1.0f : 0.0f) : 1.0f;
    EXPECT_NEAR(animator.Speed, speed, 0.02f) << id;
    ++loops;
  }
  // Guards against a pass in which nearly all cells were inactive and skipped.
  EXPECT_GE(loops, 6);

  // Level in the middle of a lean: the body's parts move only in the middle cell.
  auto pose = [](const CharacterSelectItemView& cell) {
    return cell.Model()->GetTransform().Find("Mesh/Body")->LocalPosition();
  };
  const CharacterSelectItemView& neighbour = *carousel.Buttons[static_cast<size_t>(carousel.selectedButton + 1)];
  // The neighbour must be one whose animator stops, or the exact comparison of its pose below
  // would not hold.
  ASSERT_TRUE(HasPermanentLoop(neighbour.Character.Name));
  const glm::vec3 middleBefore = pose(middle), neighbourBefore = pose(neighbour);
  Frames(20);
  EXPECT_GT(glm::length(pose(middle) - middleBefore), 0.01f) << "the middle one bobs";
  EXPECT_EQ(pose(neighbour), neighbourBefore) << "its neighbour holds still";
  // Angles may come back just under 360. The remainder maps 359.995 to -0.005, which is within the
  // tolerance.
  const float lean = middle.Model()->GetTransform().Find("Mesh")->LocalEulerAngles().z;
  EXPECT_NEAR(std::remainder(lean, 360.0f), 0.0f, 1e-2f) << "it leans neither way";
  EXPECT_EQ(log.Errors(), 0);
}

}  // namespace quor::testing::carouselanimation
