/*
 * Checks how the single Game component is registered and looked up through HasInstance and
 * Instance. The cases cover no instance, a second one taking over, a destroyed one followed by
 * another from a loaded scene, and one on an inactive object. Instance raises when nothing is
 * registered, so HasInstance is the call to ask first.
 */
#include <gtest/gtest.h>

#include "core/Game.h"
#include "core/SingletonComponent.h"
#include "support/EngineTest.h"

namespace quor::testing::singletons {

class SingletonComponentTest : public EngineTest {};

TEST_F(SingletonComponentTest, NoInstanceRaisesTheExactErrorAndHasInstanceSaysNo) {
  EXPECT_FALSE(Game::HasInstance());
  try {
    Game::Instance();
    FAIL() << "expected an error";
  } catch (const InvalidOperationError& e) {
    EXPECT_STREQ(e.what(), "There is no Game!");
  }
}

TEST_F(SingletonComponentTest, ASecondInstanceIsReportedAndTakesThePlaceOfTheFirst) {
  auto* first = Object::Create("First")->AddComponent<Game>();
  EXPECT_EQ(&Game::Instance(), first);
  auto* second = Object::Create("Second")->AddComponent<Game>();
  EXPECT_TRUE(log.Contains("There are two instances of Game!"));
  EXPECT_EQ(&Game::Instance(), second);
  // The whole object goes here, not just its component. The frame lets the destruction run through
  // before the second instance is checked.
  Object::Destroy(&first->GetObject());
  Frames(1);
  EXPECT_EQ(&Game::Instance(), second) << "destroying the first leaves the second registered";
}

TEST_F(SingletonComponentTest, DestroyedInstanceIsFoundAgainInALaterScene) {
  auto* first = Object::Create("First")->AddComponent<Game>();
  EXPECT_EQ(&Game::Instance(), first);
  Object::Destroy(first);
  EXPECT_FALSE(Game::HasInstance()) << "gone at once";
  Frames(1);
  Scene("Later", R"({"objects": [{"name": "G", "components": [{"type": "Game"}]}]})");
  SceneManager::Get().LoadAdditive("Later");
  Frames(1);
  ASSERT_TRUE(Game::HasInstance());
  EXPECT_EQ(Game::Instance().GetObject().Name(), "G");
}

TEST_F(SingletonComponentTest, AnInactiveInstanceIsNotFound) {
  Object* o = Object::Create("Off");
  // Switched off before Game is added, so the component is never active.
  o->SetActive(false);
  o->AddComponent<Game>();
  EXPECT_FALSE(Game::HasInstance());
}

}  // namespace quor::testing::singletons
