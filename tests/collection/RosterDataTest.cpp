/*
 * Walks the shipped roster and event list and loads what each entry names, to catch data that
 * parses but cannot be played. Characters are checked one by one for their lander scene and world,
 * while sets collect models, worlds and control styles to compare over the whole roster. Events
 * are checked for known characters, loadable ships and a window over the New Year. Both tests end
 * by requiring that no error was logged.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "collection/Characters.h"
#include "collection/EventCharactersList.h"
#include "flight/BoneExploder.h"
#include "flight/Lander.h"
#include "platform/render/Mesh.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Templates.h"
#include "support/EngineTest.h"
#include "world/WorldCustomizer.h"

namespace quor::testing::rosterdata {

// The authored roster and events as the game ships them.
class RosterDataTest : public EngineTest {};

TEST_F(RosterDataTest, EveryCharacterHasItsOwnBreakableModelItsStyleAndAWorld) {
  // Ids the roster has to contain. It may hold others too, as only missing names fail.
  const std::set<std::string> named = {"Max", "Borvo", "Vantrel", "Orbeck", "Mimo", "Fish", "FrankensteinBride",
                                       "Octopus", "Glimo", "DJ", "Pirrow", "Pellu", "Ulvane", "Hurdok", "Strax",
                                       "Creature", "SailorQuor", "Falcon9", "Golden"};
  std::set<std::string> ids, worlds, shapes, styles;
  int drawable = 0;
  for (const Character& c : Characters::List()) {
    SCOPED_TRACE(c.Name);
    ids.insert(c.Name);
    worlds.insert(c.World);
    SceneHandle lander = SceneManager::Get().LoadNow(c.SceneName());
    ASSERT_TRUE(lander.IsValid());
    Object* root = lander.FirstRoot();
    ASSERT_TRUE(root);
    const Lander* l = root->GetComponent<Lander>();
    ASSERT_TRUE(l) << "the first root carries the lander";
    // typeid of the dereferenced pointer gives the class the object really has, so each kind of
    // Lander counts as one style.
    styles.insert(std::string(typeid(*l).name()));
    EXPECT_TRUE(root->GetComponent<BoneExploder>());
    auto* skin = root->GetComponentInChildren<SkinnedMeshRenderer>(true);
    // Both are dereferenced below, so the test stops here if either is missing.
    ASSERT_TRUE(skin && skin->SharedMesh);
    EXPECT_GE(skin->Bones.size(), 5u) << "a crash breaks it into pieces";
    // A model of its own, not a recolouring: its vertex count is a fingerprint of its shapes.
    shapes.insert(std::to_string(skin->SharedMesh->Vertices.size()) + "/" + std::to_string(skin->Bones.size()));
    // Counts characters that are neither special nor the default. At least one must be left.
    if (!Characters::IsSpecial(c.Name) && c.Name != Characters::Instance().DefaultCharacter) ++drawable;
    // Nothing taken from the lander's scene is used after this load, so its objects may go.
    SceneHandle world = SceneManager::Get().LoadNow(c.World);
    ASSERT_TRUE(world.IsValid() && world.FirstRoot());
    EXPECT_TRUE(world.FirstRoot()->GetComponent<WorldCustomizer>());
  }
  for (const auto& id : named) EXPECT_TRUE(ids.count(id)) << id;
  // Two characters with equal vertex and bone counts would share one entry and make this set
  // smaller than the ids.
  EXPECT_EQ(shapes.size(), ids.size()) << "every character has a model of its own";
  EXPECT_GE(worlds.size(), 5u);
  EXPECT_GE(styles.size(), 4u) << "several control styles";
  EXPECT_GT(drawable, 0);
  EXPECT_EQ(log.Errors(), 0);
}

TEST_F(RosterDataTest, EventsNameEnabledCharactersAndLoadableShipsAndOneSpansTheNewYear) {
  bool spans = false;
  for (const EventCharacter& e : EventCharactersList::Inst().list) {
    // An end month before the start month, such as December to January, is what makes a window
    // wrap. One such event is enough.
    spans |= e.toMonth < e.fromMonth;
    for (const auto& id : e.characters) EXPECT_TRUE(Characters::ByName(id)) << id;
    Object* ship = Engine::Current().GetTemplates().Get(e.arrivalShip);
    ASSERT_TRUE(ship) << e.arrivalShip;
    // A ship without this child fails even if its template loads.
    EXPECT_TRUE(ship->GetTransform().Find("HUDReference")) << e.arrivalShip;
  }
  EXPECT_GE(EventCharactersList::Inst().list.size(), 3u);
  EXPECT_TRUE(spans);
  EXPECT_EQ(log.Errors(), 0);
}

}  // namespace quor::testing::rosterdata
