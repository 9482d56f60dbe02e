/*
 * Calls a coin's overlap handler directly with two colliders, one on a child of the lander and one
 * on the lander's own object, and checks the collected flag and the saved coins after each.
 */
#include <gtest/gtest.h>

#include "core/Game.h"
#include "core/SaveGame.h"
#include "flight/Lander.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "support/EngineTest.h"
#include "world/Coin.h"

namespace quor::testing::world {

class CoinTest : public EngineTest {};

TEST_F(CoinTest, OnlyAColliderOnTheLandersOwnObjectCollectsACoin) {
  Object::Create("Game")->AddComponent<::Game>();
  Object* lander = Object::Create("Lander");
  auto* body = lander->AddComponent<BoxCollider>();
  lander->AddComponent<Lander>();
  // Something the lander carries, such as a beam: a trigger of its own under the lander.
  auto* beam = Object::Create("Beam", &lander->GetTransform())->AddComponent<SphereCollider>();
  beam->SetTrigger(true);
  Object* coinObject = Object::Create("Coin");
  coinObject->AddComponent<SphereCollider>()->SetTrigger(true);
  auto* coin = coinObject->AddComponent<Coin>();
  Frames(1);

  // The beam has to come first, while the coin is still uncollected; after the body's touch a
  // wrong reaction to the beam could no longer be told apart.
  coin->OnOverlapBegin(*beam);
  EXPECT_FALSE(coin->Collected());
  EXPECT_EQ(SaveGame::Instance().Coins(), 0);
  coin->OnOverlapBegin(*body);
  EXPECT_TRUE(coin->Collected());
  EXPECT_GT(SaveGame::Instance().Coins(), 0);
}

}  // namespace quor::testing::world
