/*
 * Covers the platforms: which item one offers, what landing on it does, its lamps, alarm,
 * supporting column and effects. The first tests call static functions with tables of plain
 * values, so every rule has its own numbers. The landing tests load the real interface scene and
 * fix the clock, place a platform with a number, land on it, and read the views and the saved
 * game. Placing decides the offer from the saved progress and the run's counters, so the save has
 * to be filled in before a platform is placed.
 */
#include <gtest/gtest.h>

#include "platform/anim/Sequence.h"

#include <map>

#include "core/GameVars.h"
#include "core/SaveGame.h"
#include "interface/Gui.h"
#include "interface/GuiTrack.h"
#include "interface/GuiViews.h"
#include "interface/RateUsView.h"
#include "interface/SuppliesArrivalMessageView.h"
#include "interface/SupplyBoxGetView.h"
#include "platform/app/Application.h"
#include "platform/scene/SceneManager.h"
#include "services/NewerSave.h"
#include "support/EngineTest.h"
#include "support/PhysicsObjects.h"
#include "world/Platform.h"
#include "world/PlatformGenerator.h"
#include "platform/render/ParticleSystem.h"
#include "world/PlatformParticleSystem.h"
#include "world/PlaySoundOnParticleEmit.h"
#include "core/Game.h"
#include "flight/Lander.h"
#include "platform/physics/RigidBody.h"
#include "world/WorldGenerator.h"
#include "services/Facebook.h"
#include "services/FriendPlatform.h"

namespace quor::testing::world {
namespace {

using Item = Platform::Item;

// The day is fixed and just the hour changes, so times in these tests compare by hour. The hour
// must be valid, as the result is dereferenced unchecked.
DateTime At(int hour) { return *DateTime::FromParts(2025, 6, 1, hour, 0, 0, DateTime::Kind::Local); }

// A state in which nothing but progress holds an item back: it is 12, the box and the trial have
// been due since 11, and a Facebook manager exists without a signed-in player. Each case then
// changes only what its rule needs.
Platform::ItemState Resting(int lander, int best) {
  Platform::ItemState s;
  s.Now = At(12);
  s.LanderPlatform = lander;
  s.MaxLanderPlatform = best;
  s.SupplyBoxLandingTime = At(11);
  s.NextTryCharacterAt = At(11);
  // So far back that the distance to the last stored prompt is met for every platform number used
  // here.
  s.LastShowRateUsPlatform = -1000;
  s.LastFacebookPromptPlatform = -1000;
  // Three states: false is a manager with no player signed in, true a signed-in player, and an
  // empty value no manager at all.
  s.FacebookSignedIn = false;
  return s;
}

// In the counters, -1 means not yet in this run. The first is the box, the third the rate prompt
// and the last the latest item of whatever kind.
struct ItemCase {
  const char* name;
  Platform::ItemState state;
  Platform::RunCounters counters;
  int n;
  Item expected;
};

// Items are tried in the order box, trial, rate prompt, Facebook prompt, so a case for a later one
// has to rule out those before it. Resting on platform 3 rules out boxes, which need 5. Two items
// need five numbers between them: after one at 11, 15 is too near and 16 is enough.
TEST(PlatformItemTest, ChoosesTheFirstItemThatApplies) {
  const auto with = [](Platform::ItemState s, auto change) {
    change(s);
    return s;
  };
  const Platform::RunCounters fresh;
  const ItemCase cases[] = {
      {"a box beyond the best platform", Resting(10, 10), fresh, 11, Item::SupplyBox},
      {"nothing on the best platform itself", Resting(10, 10), fresh, 10, Item::None},
      {"the first candidate is number 4", Resting(5, 3), fresh, 4, Item::SupplyBox},
      {"no box before resting on platform 5", Resting(4, 3), fresh, 4, Item::None},
      {"items five numbers apart", Resting(10, 10), {-1, -1, -1, -1, 11}, 15, Item::None},
      {"five numbers are enough", Resting(10, 10), {-1, -1, -1, -1, 11}, 16, Item::SupplyBox},
      {"a box still ahead blocks boxes, a trial comes next", Resting(110, 110), {115, -1, -1, -1, 115}, 120,
       Item::TryCharacter},
      {"a skipped box allows a new one", Resting(110, 110), {105, -1, -1, -1, 105}, 120, Item::SupplyBox},
      {"no box before its time", with(Resting(110, 110), [](auto& s) { s.SupplyBoxLandingTime = At(13); }), fresh, 120,
       Item::TryCharacter},
      {"no trial before platform 100", with(Resting(90, 90), [](auto& s) { s.SupplyBoxLandingTime = At(13); }), fresh, 99,
       Item::RateUs},
      {"rate prompt 97 after the last stored one",
       with(Resting(3, 90),
            [](auto& s) {
              // With no trial due and no Facebook manager, only the rate prompt is left. It was
              // last stored at 10, so it may return at 10 + 97 = 107, and 106 stays empty.
              s.NextTryCharacterAt = At(13);
              s.LastShowRateUsPlatform = 10;
              s.FacebookSignedIn.reset();
            }),
       fresh, 106, Item::None},
      {"rate prompt 97 after the last stored one, reached",
       with(Resting(3, 90), [](auto& s) { s.NextTryCharacterAt = At(13); s.LastShowRateUsPlatform = 10; }), fresh, 107,
       Item::RateUs},
      {"rate prompt 97 after the last of this run", with(Resting(3, 150), [](auto& s) { s.NextTryCharacterAt = At(13); }),
       {-1, -1, 100, -1, 100}, 196, Item::FacebookPrompt},
      {"rate prompt 97 after the last of this run, reached",
       with(Resting(3, 150), [](auto& s) { s.NextTryCharacterAt = At(13); }), {-1, -1, 100, -1, 100}, 197, Item::RateUs},
      // The run's counter starts at -1, so a run's first Facebook prompt comes at 61.
      {"the first Facebook prompt of a run", Resting(3, 60), fresh, 61, Item::FacebookPrompt},
      {"no Facebook prompt before 61", Resting(3, 59), fresh, 60, Item::None},
      {"no Facebook prompt without a manager", with(Resting(3, 60), [](auto& s) { s.FacebookSignedIn.reset(); }), fresh, 61,
       Item::None},
      {"no Facebook prompt when signed in", with(Resting(3, 60), [](auto& s) { s.FacebookSignedIn = true; }), fresh, 61,
       Item::None},
      {"no Facebook prompt when switched off", with(Resting(3, 60), [](auto& s) { s.DisableFacebookPrompt = true; }), fresh,
       61, Item::None},
      {"the Facebook prompt 62 after the stored one",
       with(Resting(3, 80), [](auto& s) { s.LastFacebookPromptPlatform = 20; }), fresh, 81, Item::None},
      {"the Facebook prompt 62 after the stored one, reached",
       with(Resting(3, 81), [](auto& s) { s.LastFacebookPromptPlatform = 20; }), fresh, 82, Item::FacebookPrompt},
      {"no prompt while an arrived character waits",
       with(Resting(3, 120), [](auto& s) { s.CharacterArrived = true; s.NextTryCharacterAt = At(13); }), fresh, 121,
       Item::None},
      {"nothing during a trial", with(Resting(10, 10), [](auto& s) { s.TryingCharacter = true; }), fresh, 11, Item::None},
      {"nothing up to the arrival platform", with(Resting(10, 10), [](auto& s) { s.ArrivalPlatform = 12; }), fresh, 12,
       Item::None},
  };
  for (const auto& c : cases) {
    // A copy, because choosing an item writes its number into the counters.
    Platform::RunCounters counters = c.counters;
    EXPECT_EQ(Platform::ChooseItem(c.n, c.state, counters), c.expected) << c.name;
  }
}

TEST(PlatformItemTest, RunCountersRememberTheLatestItem) {
  Platform::RunCounters c;
  EXPECT_EQ(Platform::ChooseItem(11, Resting(10, 10), c), Item::SupplyBox);
  EXPECT_EQ(c.sessionSupplyBox, 11);
  EXPECT_EQ(c.lastSessionItem, 11);
  // Collecting the box clears its counter, not the spacing.
  c.sessionSupplyBox = -1;
  // 13 is only 2 after the item at 11, so nothing comes, although the box counter is free again.
  EXPECT_EQ(Platform::ChooseItem(13, Resting(12, 12), c), Item::None);
  EXPECT_EQ(c.lastSessionItem, 11);
}

TEST(PlatformLampTest, LightsOneLampByLoopAndProgress) {
  // The results fit loop, plus 1 once the best platform has reached this one, modulo the number of
  // lamps. Loop 2 with best 10 at platform 6 gives 3 % 3 = 0, and with best 5 it gives 2. Without
  // lamps the answer is -1.
  const struct {
    int loop, best, index, lamps, lit;
  } cases[] = {
      {0, 5, 6, 2, 0}, {0, 6, 6, 2, 1}, {2, 10, 6, 3, 0}, {2, 5, 6, 3, 2}, {1, 5, 6, 0, -1}, {7, 9, 9, 1, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Platform::LitLamp(c.loop, c.best, c.index, c.lamps), c.lit)
        << "loop " << c.loop << " best " << c.best << " lamps " << c.lamps;
  }
}

// A straight line stands in for a trajectory.
struct Line {
  glm::vec3 p, v;
  // Constant velocity without gravity, so the expected times and places can be worked out by hand.
  // The functions under test need only this method of a trajectory.
  glm::vec3 Position(float t) const { return p + v * t; }
};

TEST(PlatformAlarmTest, TimeAtHeightHalvesTowardsTheTarget) {
  const Line line{{0, 10, 0}, {1, -5, 0}};
  // The height 10 - 5t reaches 2.5 at t = 1.5. The first middle, 2, is already too low at height
  // 0, so the search goes on in the earlier half. Twenty halvings of an interval of 4 leave far
  // less than the tolerance.
  const float t = Platform::TimeAtHeight(line, 2.5f, 20, 0.0f, 4.0f);
  EXPECT_NEAR(line.Position(t).y, 2.5f, 0.01f);
  // Without steps it answers the middle of the interval.
  EXPECT_EQ(Platform::TimeAtHeight(line, 2.5f, 0, 0.0f, 4.0f), 2.0f);
}

TEST(PlatformAlarmTest, SoundsOnlyForABodyFallingOntoThisPlatform) {
  // A body at height 20 has 15 to fall. Moving sideways from x 90 at 3 and down at 6, it takes 2.5
  // and arrives at 97.5, well within reach. The deck ends 2 from its middle, yet 7 aside still
  // counts and 9 does not, so the alarm allows a margin around the deck.
  const Bounds deck(glm::vec3(100, 4.75f, 0), glm::vec3(4, 0.5f, 2));  // top 5, half width 2
  const struct {
    const char* name;
    glm::vec3 p, v;
    bool falling;
  } cases[] = {
      {"straight down onto it", {100, 20, 0}, {0, -6, 0}, true},
      {"sideways onto it", {90, 20, 0}, {3, -6, 0}, true},
      {"landing 7 units aside", {93, 20, 0}, {0, -6, 0}, true},
      {"landing 9 units aside", {91, 20, 0}, {0, -6, 0}, false},
      {"rising", {100, 20, 0}, {0, 1, 0}, false},
      {"already below its top", {100, 4, 0}, {0, -6, 0}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Platform::FallingOn(Line{c.p, c.v}, c.p, c.v, deck, 100.0f), c.falling) << c.name;
  }
}

class PlatformLandingTest : public EngineTest {
 protected:
  // The clock is set before the interface and the platforms exist, so every time they store is
  // counted from 12, the same hour the item tables use.
  void SetUp() override {
    EngineTest::SetUp();
    DateTime::SetClockForTesting(At(12).ToUniversalTime());
    // A Facebook manager whose player is not signed in.
    Object::Create("Facebook")->AddComponent<Tarvik::Facebook>();
    // The interface's own views: the supply box, its marker, the rate prompt and the trial offer.
    SceneManager::Get().LoadNow("Gui");
    Frames(1);
  }
  GuiViews& Views() { return *Gui::Views(); }
  // A view counts as gone when it is hidden or already on its way out, since the tests check right
  // after a landing, before a hiding animation can finish.
  static bool Going(const GuiView& view) { return !view.Visible || view.Hiding; }
  void TearDown() override {
    // The runtime platform is shared by the whole process, and one test changes it, so it is put
    // back for the tests that follow.
    Application::SetPlatform(RuntimePlatform::LinuxDesktop);
    EngineTest::TearDown();
  }

  // The supply box is a child object handed to the platform, as a template would do it. It has no
  // column, alarm or marker; tests that need those add them.
  Platform* MakePlatform() {
    Object* o = Object::Create("Platform");
    auto* p = o->AddComponent<Platform>();
    p->SupplyBox.Reset(Object::Create("SupplyBox", &o->GetTransform()));
    return p;
  }

  SaveGame& Save() { return SaveGame::Instance(); }
};

TEST_F(PlatformLandingTest, ABoxIsShownPlacedAndCollectedOnLanding) {
  Save().SetLanderPlatform(10);
  Save().SetMaxLanderPlatform(10);
  Platform* p = MakePlatform();
  p->Place(11);
  EXPECT_EQ(p->Offered(), Item::SupplyBox);
  EXPECT_TRUE(p->SupplyBox->ActiveSelf());
  // Shown beforehand, so that the landing has a message to send away.
  Views().SuppliesArrivalMessage->ShowAnimated();
  p->OnLand();
  EXPECT_TRUE(Views().SupplyBoxGet->Visible);
  EXPECT_TRUE(Going(*Views().SuppliesArrivalMessage));
  EXPECT_FALSE(p->SupplyBox->ActiveSelf());
  EXPECT_EQ(p->Offered(), Item::None);
  EXPECT_EQ(Platform::Counters().sessionSupplyBox, -1);
  // Collecting at 12 sets the next box six hours later.
  EXPECT_EQ(Save().SupplyBoxLandingTime(), At(18));
}

TEST_F(PlatformLandingTest, APlacedAgainPlatformDropsItsItem) {
  Save().SetLanderPlatform(10);
  Save().SetMaxLanderPlatform(10);
  Platform* p = MakePlatform();
  p->Place(11);
  // The same object is used again for another number. 13 is too close to the item at 11 to get one
  // of its own, so the old box must not stay visible.
  p->Place(13);
  EXPECT_EQ(p->Offered(), Item::None);
  EXPECT_FALSE(p->SupplyBox->ActiveSelf());
}

TEST_F(PlatformLandingTest, ATrialOfferOpensItsViewAndWaitsItsFrequency) {
  // Resting on platform 3 is too early for a box, so at 121 the trial is the first item that
  // applies.
  Save().SetLanderPlatform(3);
  Save().SetMaxLanderPlatform(120);
  Platform* p = MakePlatform();
  p->Place(121);
  ASSERT_EQ(p->Offered(), Item::TryCharacter);
  p->OnLand();
  EXPECT_TRUE(Views().TryCharacterMessage->Visible);
  // Landing takes the offer up, so its counter is cleared and the next trial is measured from the
  // clock instead.
  EXPECT_EQ(Platform::Counters().sessionLastTryCharacter, -1);
  EXPECT_EQ(Save().NextTryCharacterAt(), At(12) + GameVars::TryCharacterFrequency());
}

TEST_F(PlatformLandingTest, AnOfferNotBeyondTheArrivalPlatformFallsThrough) {
  Save().SetLanderPlatform(3);
  Save().SetMaxLanderPlatform(120);
  Platform* p = MakePlatform();
  p->Place(121);
  ASSERT_EQ(p->Offered(), Item::TryCharacter);
  // Raised after placing, so the platform already holds an offer that has become void: 121 is not
  // beyond 130. Landing then goes on to the newer save, whose view the scene below supplies.
  Save().SetArrivalPlatform(130);
  Save().ThereIsANewerSave = true;
  Scene("Offer", R"({"objects": [{"template": "NewerSavedDataMessage"}]})");
  SceneManager::Get().LoadNow("Offer");
  p->OnLand();
  EXPECT_FALSE(Views().TryCharacterMessage->Visible);
  ASSERT_TRUE(NewerSave::Find());
  EXPECT_TRUE(NewerSave::Find()->Visible) << "the newer copy is offered";
}

TEST_F(PlatformLandingTest, TheRatePromptIsStoredAndTracksThePlatform) {
  Save().SetLanderPlatform(3);
  Save().SetMaxLanderPlatform(98);
  // The trial comes before the rate prompt in the order of items, so it is made not due.
  Save().SetNextTryCharacterAt(At(13));
  Platform* p = MakePlatform();
  p->Place(99);
  ASSERT_EQ(p->Offered(), Item::RateUs);
  // Set just for this landing; TearDown puts the desktop back.
  Application::SetPlatform(RuntimePlatform::Android);
  p->OnLand();
  EXPECT_TRUE(Views().RateUs->Visible);
  EXPECT_EQ(Views().RateUs->Track->TrackTransform.Get(), &p->GetObject());
  EXPECT_EQ(Save().LastShowRateUsPlatform(), 99);
  // Drops the save held in memory, so the next access has to read it again. The number survives
  // only if the landing really stored it.
  SaveGame::Forget();
  EXPECT_EQ(SaveGame::Instance().LastShowRateUsPlatform(), 99);
}

TEST_F(PlatformLandingTest, TheArrivalMessageFollowsTheBoxOnTheNextPlatform) {
  Template("DefaultPlatform", R"({"name": "DefaultPlatform",
    "components": [{"type": "Platform", "SupplyBox": "DefaultPlatform/SupplyBox"}],
    "children": [{"name": "SupplyBox", "active": false}]})");
  Save().SetLanderPlatform(10);
  Save().SetMaxLanderPlatform(20);
  Object::Create("Game")->AddComponent<::Game>()->DefaultPlatform.Reset(engine().GetTemplates().Get("DefaultPlatform"));
  Object* generatorObject = Object::Create("Platforms");
  // Inactive until its position list is filled, so the generator does not start on an empty one.
  generatorObject->SetActive(false);
  auto* generator = generatorObject->AddComponent<PlatformGenerator>();
  generator->PrePosition = std::make_shared<PrePosition>();
  for (float x : {0.0f, 10.0f, 20.0f, 200.0f}) generator->PrePosition->Values.push_back({{x, 3.0f, 0.0f}, true});
  generatorObject->SetActive(true);
  auto* world = Object::Create("World")->AddComponent<WorldGenerator>();
  world->PlatformGenerator.Reset(generator);
  Frames(1);

  // Platforms 20 and 21 stand at 0 and 10 here; 21 offers a box.
  generator->PrePosition->Values.insert(generator->PrePosition->Values.begin(), 19, {{-500.0f, 3.0f, 0.0f}, false});
  // The range covers x 0 and 10, platforms 20 and 21, but not 22 at x 20. With the best at 20,
  // number 21 is the first that can offer a box.
  generator->Generate(*world, -3.0f, 13.0f);
  Platform* landed = world->GetInstance(20)->GetComponent<Platform>();
  Platform* next = world->GetInstance(21)->GetComponent<Platform>();
  ASSERT_EQ(next->Offered(), Item::SupplyBox);
  SuppliesArrivalMessageView& arrival = *Views().SuppliesArrivalMessage;
  landed->OnLand();
  EXPECT_TRUE(arrival.Visible);
  // The message tracks the box itself, not the platform under it.
  EXPECT_EQ(arrival.Track->TrackTransform.Get(), next->SupplyBox.Get());
  // Landing on 21 takes the box; 22 is not placed, so the message goes.
  next->OnLand();
  EXPECT_TRUE(Going(arrival));
}

TEST_F(PlatformLandingTest, TheColumnThatMeetsTheGroundIsShown) {
  struct Case {
    const char* name;
    std::vector<glm::vec3> ground;  // unit boxes on the terrain layer
    const char* shown;
  };
  // Straight below wins over the sides, and right wins over left. The vertical column is also the
  // answer when nothing is found, so one column is shown in every case.
  const Case cases[] = {
      {"ground straight below", {{0, 1.5f, 0}, {2.5f, 2.5f, 0}}, "Vertical"},
      {"ground only to the lower right", {{2.5f, 2.5f, 0}}, "Right"},
      {"ground only to the lower left", {{-2.5f, 2.5f, 0}}, "Left"},
      {"ground on both sides", {{2.5f, 2.5f, 0}, {-2.5f, 2.5f, 0}}, "Right"},
      {"ground far below", {{0, -20.0f, 0}}, "Vertical"},
      {"no ground", {}, "Vertical"},
  };
  for (const Case& c : cases) {
    Object* o = Object::Create("Platform");
    o->GetTransform().SetPosition({0, 5, 0});
    auto* p = o->AddComponent<Platform>();
    for (const char* side : {"Vertical", "Left", "Right"}) {
      Object* column = Object::Create(std::string(side) + "Column", &o->GetTransform());
      (side == std::string("Vertical") ? p->VerticalColumn : side == std::string("Left") ? p->LeftColumn : p->RightColumn)
          .Reset(column);
    }
    std::vector<Object*> boxes;
    // The platform is at height 5 and the boxes are one unit in size, so the side boxes lie 2.5
    // across and 2.5 down.
    for (const glm::vec3& at : c.ground) boxes.push_back(&StaticBox("Ground", at, glm::vec3(1.0f), "Terrain")->GetObject());
    // A box on another layer is not ground.
    boxes.push_back(&StaticBox("Deck", {0, 3.5f, 0}, glm::vec3(1.0f), "Platform")->GetObject());
    p->UpdateColumn();
    EXPECT_TRUE(o->FindChild(std::string(c.shown) + "Column")->ActiveSelf()) << c.name;
    // Counts the active children; exactly one means the two other columns were switched off, not
    // just the right one switched on.
    int shown = 0;
    for (auto& child : o->Children()) shown += child->ActiveSelf();
    EXPECT_EQ(shown, 1) << c.name;
    // Everything of this case is removed and a frame is run, so that its boxes are not taken for
    // ground in the next one.
    Object::Destroy(o);
    for (Object* b : boxes) Object::Destroy(b);
    Frames(1);
  }
}

TEST_F(PlatformLandingTest, TheRestingEffectPlaysOnTheLandersPlatformOnly) {
  auto* game = Object::Create("Game")->AddComponent<::Game>();
  Platform* p = MakePlatform();
  // The effect compares this number with the saved platform of the lander.
  p->Index = 7;
  auto* effect = p->GetObject().AddComponent<PlatformParticleSystem>();
  auto* sparks = Object::Create("Sparks", &p->GetTransform())->AddComponent<ParticleSystem>();
  effect->ParticleSystem.Reset(sparks);
  Frames(1);
  game->LaunchEvent.Raise();
  EXPECT_FALSE(sparks->GetObject().ActiveSelf());
  EXPECT_FALSE(sparks->IsPlaying());
  // A landing on number 6 raises the same event, so the event alone must not start the effect on
  // 7.
  Save().SetLanderPlatform(6);
  game->LandEvent.Raise();
  EXPECT_FALSE(sparks->GetObject().ActiveSelf());
  EXPECT_FALSE(sparks->IsPlaying());
  Save().SetLanderPlatform(7);
  game->LandEvent.Raise();
  EXPECT_TRUE(sparks->GetObject().ActiveSelf());
  EXPECT_TRUE(sparks->IsPlaying());
  // A crash: launched, then put back on the platform without a landing.
  game->LaunchEvent.Raise();
  game->LanderPutBack();
  EXPECT_TRUE(sparks->GetObject().ActiveSelf());
  EXPECT_TRUE(sparks->IsPlaying());
}

TEST_F(PlatformLandingTest, ASoundPlaysWhenNewParticlesAppear) {
  Object* o = Object::Create("Fireworks");
  auto* source = o->AddComponent<AudioSource>();
  source->Clip = Resources::Load<AudioClip>("coin");
  auto* particles = o->AddComponent<ParticleSystem>();
  particles->PlayOnAwake = false;
  // The emitter is stopped and does not start by itself, so the particles seen here are those
  // emitted by hand.
  particles->Stop();
  // A fixed lifetime of half a second, so the 40 frames below outlast every particle.
  particles->StartLifetime = {0.5f, 0.5f};
  auto* emit = o->AddComponent<PlaySoundOnParticleEmit>();
  emit->ParticleSystem.Reset(particles);
  emit->Source.Reset(source);
  Frames(1);
  EXPECT_FALSE(source->IsPlaying());
  particles->Emit(3);
  Frames(1);
  EXPECT_TRUE(source->IsPlaying());
  // Silenced first, so a sound found later could only have been started by the dying particles.
  source->Stop();
  // Particles that die away make no sound.
  Frames(40);
  EXPECT_EQ(particles->ParticleCount(), 0);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(PlatformLandingTest, TheAlarmSoundsWhileTheLanderFallsFastOntoThePlatform) {
  auto* game = Object::Create("Game")->AddComponent<::Game>();
  game->Ready = true;
  Object* landerObject = Place("Lander", {0, 20, 0}, "Lander");
  auto* body = landerObject->AddComponent<RigidBody>();
  landerObject->AddComponent<CapsuleCollider>();
  auto* lander = landerObject->AddComponent<Lander>();
  game->CurrentLander.Reset(lander);

  Platform* p = MakePlatform();
  // The box is 0.5 thick with its middle at -0.25, which puts the deck's top at the platform's own
  // height, 0.
  p->GetObject().AddComponent<BoxCollider>()->SetCenter({0, -0.25f, 0});
  p->GetObject().GetComponent<BoxCollider>()->SetSize({4, 0.5f, 2});
  auto* alarm = p->GetObject().AddComponent<AudioSource>();
  alarm->Clip = Resources::Load<AudioClip>("coin");
  // Sound and sequence both loop, so they do not end by themselves during the test: silence means
  // that the platform stopped them.
  alarm->Loop = true;
  p->AlarmSound.Reset(alarm);
  Object* flash = Object::Create("AlarmSequence", &p->GetTransform());
  auto* sequence = flash->AddComponent<Sequence>();
  sequence->Length = 30;
  sequence->Loop = true;
  p->AlarmSequence.Reset(flash);
  Frames(1);

  body->SetVelocity({0, -8, 0});
  // The lander works out from its velocity that it is falling fast, and the platform reads that,
  // so frames have to run before the check.
  Frames(2);
  ASSERT_TRUE(lander->FallingFast);
  EXPECT_TRUE(p->FallingOnThisPlatform());
  EXPECT_TRUE(alarm->IsPlaying());
  EXPECT_TRUE(sequence->IsPlaying()) << "the alarm's lights play with its sound";

  // Falling beside it.
  body->GetTransform().SetPosition({30, 20, 0});
  body->SetVelocity({0, -8, 0});
  Frames(1);
  // At x 30 the lander falls just as fast, but its path misses the deck by far.
  EXPECT_FALSE(p->FallingOnThisPlatform());
  EXPECT_FALSE(alarm->IsPlaying());
  EXPECT_FALSE(sequence->IsPlaying());

  // Resting, nothing falls.
  body->GetTransform().SetPosition({0, 20, 0});
  // Back above the deck with its downward velocity, so only the resting state can silence the
  // alarm.
  game->OnPlatform = true;
  Frames(1);
  EXPECT_FALSE(alarm->IsPlaying());
}

// A friend's marker stays while the player is signed in to Facebook and goes once they are not.
TEST_F(PlatformLandingTest, AFriendsMarkerGoesWhenThePlayerIsSignedOut) {
  using State = Tarvik::Facebook::ApiState;
  // The SDK starts over several frames. The states below are written directly, so the start must
  // be over before them; the limit of 100 frames keeps the loop from hanging.
  for (int i = 0; i < 100 && Tarvik::Facebook::Instance().State == State::Uninitialized; ++i) Frames(1);
  ASSERT_NE(Tarvik::Facebook::Instance().State, State::Uninitialized) << "the SDK starts";
  for (const State state : {State::LoggedIn, State::Initialized, State::Unrecoverable}) {
    SCOPED_TRACE(static_cast<int>(state));
    Tarvik::Facebook::Instance().State = state;
    Platform* p = MakePlatform();
    // The registry holds the marker under a more general view type, so the cast also checks that
    // the scene supplies the right kind.
    FriendPlatform* marker = dynamic_cast<FriendPlatform*>(Views().FriendPlatform.Get());
    ASSERT_TRUE(marker) << "the registry's marker";
    p->FriendMarker.Reset(marker);
    // All rounds share this one marker, so it is hidden first and each round starts from the same
    // state.
    marker->Hide();
    marker->ShowFriend({"111", 40, "", "Ann", ""});
    Frames(2);
    // Only a signed-in player keeps the marker; merely initialized or unrecoverable, it goes
    // within two frames.
    EXPECT_EQ(Going(*marker), state != State::LoggedIn);
    // The platform goes before the next round, so it cannot act on the shared marker there.
    Object::Destroy(&p->GetObject());
    Frames(1);
  }
}

}  // namespace
}  // namespace quor::testing::world
