/*
 * Drives the carousel, the reveal, the trial offer and its banner through a GUI scene put together
 * from JSON strings, and checks what is selected, shown, paid and loaded. The fixture lays a
 * roster over the resource file, loads a Game scene, adds the GUI scene to it and runs two frames
 * before a test starts. A switch of character is read back from the recorded characterLoad events.
 * The views move on with Frames, so many checks hold only for the number of frames run since the
 * last action, and the trial test also sets the clock the banner counts by.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "collection/CharacterGetView.h"
#include "collection/CharacterSelectItemView.h"
#include "collection/CharacterSelectView.h"
#include "collection/Characters.h"
#include "collection/TryCharacterBannerView.h"
#include "collection/TryCharacterMessageView.h"
#include "core/Game.h"
#include "core/GameVars.h"
#include "core/SaveGame.h"
#include "interface/Gui.h"
#include "interface/GuiButton.h"
#include "interface/GuiScroll.h"
#include "interface/GuiViews.h"
#include "interface/TextSource.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/Services.h"
#include "platform/text/Localization.h"
#include "support/EngineTest.h"
#include "support/GameWithoutStartUp.h"
#include "support/GuiScene.h"

namespace quor::testing::characterviews {

// Builds a one-object model named after the character, since the object's name is what ties a
// model to its roster entry. The id and the material are spliced in unescaped, so neither may hold
// a quote.
std::string Model(const std::string& id, const std::string& material = "LanderSkin") {
  return R"({"name": ")" + id + R"(", "components": [{"type": "quor.MeshRenderer", "Mesh": "Box", "Material": ")" + material +
         R"("}]})";
}

// The carousel, the reveal and the trial over a small roster, with the game but no scenes
// to load: a switch of character shows as its analytics event.
class CharacterViewsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Loads() reads the whole recorded list, so an event already in it would spoil the exact
    // comparisons.
    Services::Get().Analytics().ClearEvents();
    // Dot is in the roster but disabled, while Zed has a model below and no entry here. These are
    // the two ways a model can fail to get a cell.
    Overlay("resources/Characters.json", R"({"DefaultCharacter": "Max", "DoubleCoinCharacter": "Golden",
      "InstantArrivalCharacter": "Orbeck", "SerializeList": [
      {"Name": "Max", "Scene": "scenes/MaxLander.json", "World": "W"},
      {"Name": "Ann", "Scene": "scenes/AnnLander.json", "World": "W"},
      {"Name": "Golden", "Scene": "scenes/GoldenLander.json", "World": "W"},
      {"Name": "Bob", "Scene": "scenes/BobLander.json", "World": "W"},
      {"Name": "Falcon9", "Scene": "scenes/Falcon9Lander.json", "World": "W"},
      {"Name": "Orbeck", "Scene": "scenes/OrbeckLander.json", "World": "W"},
      {"Name": "Dot", "Scene": "scenes/DotLander.json", "World": "W", "Enabled": false}]})");
    Scene("Game", R"({"objects": [{"name": "Game", "components": [{"type": "quor.testing.GameWithoutStartUp"}]}]})");
    // The template cell stands beside Scroll and not under its Content, because the children of
    // Content are taken as the character models.
    const std::string cell =
        R"({"name": "Cell", "components": [{"type": "CharacterSelectItemView", "Content": "Gui/Carousel/Cell/Content",
             "PlayButton": "Gui/Carousel/Cell/Play", "CharacterButton": "Gui/Carousel/Cell/Hit",
             "Title": "Gui/Carousel/Cell/Title", "SpecialText": "Gui/Carousel/Cell/Special"}],
           "children": [{"name": "Content"},
             {"name": "Title", "components": [{"type": "TextSource", "Text": "{Character}", "Placeholders": [{"Key": "Character"}]}]},
             {"name": "Special", "components": [{"type": "TextSource", "Placeholders": [{"Key": "Bonus"}]}]},
             {"name": "Play", "components": [{"type": "quor.BoxCollider2D", "Size": [10, 10]}, {"type": "GuiButton"}]},
             {"name": "Hit", "components": [{"type": "quor.BoxCollider2D", "Size": [10, 10]}, {"type": "GuiButton"}]}]})";
    // Dot and Zed stand in the middle on purpose: dropping them has to close the gap, so Bob, the
    // sixth model, becomes cell 3 at x 300.
    const std::string models = Model("Max") + "," + Model("Ann") + "," + Model("Golden") + "," + Model("Dot") + "," +
                               Model("Zed") + "," + Model("Bob", "SplashPicture") + "," + Model("Falcon9") + "," + Model("Orbeck");
    // Separation is 100, the step behind the positions and scroll offsets expected in the tests:
    // cell 2 stands at 200 and is centred by an offset of -200.
    const std::string carousel =
        ViewJson("Carousel", "CharacterSelectView", 500, 300, 1000, 600,
                 R"("ButtonTemplate": "Gui/Carousel/Cell", "CharactersParent": "Gui/Carousel/Scroll/Content",
                    "Scroll": "Gui/Carousel/Scroll", "NotOwnedMaterial": "CharacterLocked", "Separation": 100)",
                 R"({"name": "Scroll", "position": [500, 300, 0], "components": [{"type": "quor.BoxCollider2D", "Size": [600, 300]},
                      {"type": "GuiScroll", "Vertical": false, "Content": "Gui/Carousel/Scroll/Content"}],
                     "children": [{"name": "Content", "children": [)" + models + "]}]}," + cell);
    // Back has the size and centre of the whole view, so a press anywhere outside Keep and Sell
    // can reach it. Title has no text of its own, because the view chooses between the new and the
    // duplicate wording.
    const std::string reveal = ViewJson(
        "Reveal", "CharacterGetView", 500, 300, 600, 400,
        R"("Title": "Gui/Reveal/Title", "Keep": "Gui/Reveal/Keep", "Sell": "Gui/Reveal/Sell", "Back": "Gui/Reveal/Back",
           "CharacterContainer": "Gui/Reveal/Box", "SellText": "Gui/Reveal/SellText")",
        R"({"name": "Title", "components": [{"type": "TextSource", "Placeholders": [{"Key": "Character"}]}]},
           {"name": "SellText", "components": [{"type": "TextSource", "Text": "{C}", "Placeholders": [{"Key": "C", "Type": 1}]}]},
           {"name": "Box"}, )" +
            ViewJson("Keep", "GuiButton", 400, 100, 50, 50) + "," + ViewJson("Sell", "GuiButton", 600, 100, 50, 50) + "," +
            ViewJson("Back", "GuiButton", 500, 300, 600, 400));
    const std::string trial = ViewJson(
        "Offer", "TryCharacterMessageView", 500, 300, 400, 300,
        R"("ButtonPlay": "Gui/Offer/Play", "ButtonBack": "Gui/Offer/Back", "CharacterName": "Gui/Offer/Name",
           "CharacterParent": "Gui/Offer/Models")",
        R"({"name": "Name", "components": [{"type": "TextSource", "Text": "{Character}", "Placeholders": [{"Key": "Character"}]}]},
           {"name": "Models", "children": [{"name": "Mimo", "position": [1, 2, 3], "scale": [4, 4, 4]}]}, )" +
            ViewJson("Play", "GuiButton", 400, 100, 50, 50) + "," + ViewJson("Back", "GuiButton", 600, 100, 50, 50));
    const std::string banner =
        ViewJson("Banner", "TryCharacterBannerView", 500, 50, 200, 50, R"("TextTimer": "Gui/Banner/Time")",
                 R"({"name": "Time", "components": [{"type": "TextSource", "Text": "{T}", "Placeholders": [{"Key": "T"}]}]})");
    // The last argument points the Gui at the Views object, the way carousel() and reveal() find
    // their views.
    Scene("Gui", GuiSceneJson(1000, 600,
                              R"({"name": "Views", "components": [{"type": "GuiViews"}]},)" + carousel + "," + reveal + "," +
                                  trial + "," + banner,
                              R"("Views": "Gui/Views")"));
    // Game goes first and the GUI is added to it, so both stay loaded. The game pointer can be
    // looked up only once they are.
    engine().Scenes().LoadNow("Game");
    engine().Scenes().LoadAdditive("Gui");
    Frames(2);
    game = Object::FindFirst<GameWithoutStartUp>();
    // Tests start at rest; the trial test clears this to take off.
    game->OnPlatform = true;
  }
  CharacterSelectView& carousel() { return *Gui::Views()->CharacterSelect; }
  CharacterGetView& reveal() { return *Gui::Views()->CharacterGet; }
  // The offer and the banner are looked up by type, not through Gui::Views(). The result is
  // dereferenced unchecked, so the GUI scene must be loaded.
  TryCharacterMessageView& offer() { return *Object::FindFirst<TryCharacterMessageView>(true); }
  TryCharacterBannerView& banner() { return *Object::FindFirst<TryCharacterBannerView>(true); }
  SaveGame& save() { return SaveGame::Instance(); }
  // The characters loaded so far, by their analytics events.
  std::vector<std::string> Loads() const {
    // Keeps the order of the events and their repeats, so a comparison with a one-element list
    // also proves that nothing was loaded twice. std::get throws if the character parameter is no
    // longer text.
    std::vector<std::string> out;
    for (const auto& e : Services::Get().Analytics().Events()) {
      if (e.name == "characterLoad" && e.parameters) out.push_back(std::get<std::string>(e.parameters->at("character")));
    }
    return out;
  }
  GameWithoutStartUp* game = nullptr;
};

TEST_F(CharacterViewsTest, TheCarouselMakesACellPerEnabledModelAndDressesTheLockedOnes) {
  const std::vector<std::string> expected = {"Max", "Ann", "Golden", "Bob", "Falcon9", "Orbeck"};
  // SetUp has already run two frames, and by then some of the six cells must still be waiting.
  // More frames there, or more cells made in each, would break this check.
  EXPECT_LT(carousel().Buttons.size(), expected.size()) << "the cells are made a few a frame";
  Frames(2);
  // An ASSERT, as the loop below indexes Buttons up to the expected size.
  ASSERT_EQ(carousel().Buttons.size(), expected.size()) << "the disabled and the unknown models are dropped";
  for (size_t i = 0; i < expected.size(); ++i) {
    const auto& cell = *carousel().Buttons[i];
    EXPECT_EQ(cell.Character.Name, expected[i]);
    EXPECT_EQ(cell.Index, static_cast<int>(i));
    EXPECT_EQ(cell.GetTransform().LocalPosition().x, 100.0f * static_cast<float>(i));
    EXPECT_EQ(cell.Model()->Name(), expected[i]);
    EXPECT_EQ(cell.Model()->GetTransform().LocalPosition(), glm::vec3(0, 0, -8));
    // Falcon9 alone has its content raised, by 14.
    EXPECT_EQ(cell.Content->GetTransform().LocalPosition().y, expected[i] == "Falcon9" ? 14.0f : 0.0f);
  }
  EXPECT_FALSE(carousel().ButtonTemplate->ActiveSelf());
  // Either answer will do: the object is no longer found, or it is found but already destroyed.
  EXPECT_FALSE(Object::FindByName("Zed") && Object::FindByName("Zed")->IsAlive());

  // Golden is cell 2, so after a single frame the offset must already be -200, with no scrolling
  // towards it.
  save().SetCurrentCharacter("Golden");
  carousel().ShowAnimated();
  Frames(1);
  EXPECT_EQ(carousel().selectedButton, 2) << "it opens on the character flown, at once";
  EXPECT_EQ(carousel().Scroll->Offset().x, -200.0f);
  EXPECT_EQ(carousel().Buttons[2]->SpecialText->ActualText(), "Collects 500 times the coins");
  // Looks the material up anew on each call, because the carousel swaps it as ownership changes.
  auto material = [&](const char* id) {
    return carousel().CharacterMesh(id)->GetComponent<MeshRenderer>()->SharedMaterial;
  };
  // Ann and Bob are both not owned, but only Ann's material is replaced: Bob's is SplashPicture,
  // the others' is LanderSkin.
  EXPECT_EQ(material("Ann"), carousel().NotOwnedMaterial);
  EXPECT_NE(material("Max"), carousel().NotOwnedMaterial);
  EXPECT_NE(material("Bob"), carousel().NotOwnedMaterial) << "a material of another shader keeps its look";
  // Max and Ann are built with the same material, so Max's, which is never replaced, tells what
  // Ann must get back.
  const auto authored = material("Max");
  save().SetCharacterOwned("Ann", true);
  // Ownership is looked at again on opening, hence the hide and show before Ann is checked.
  carousel().HideAnimated();
  carousel().ShowAnimated();
  EXPECT_EQ(material("Ann"), authored) << "received since the last opening: its own look";
}

TEST_F(CharacterViewsTest, TheCarouselSelectsTheNearestCellScrollsToOthersAndPlaysOnlyOwnedOnes) {
  struct Case {
    float offset;
    int selected;
  };
  carousel().ShowAnimated();
  // Offset -50 lies halfway between cells 0 and 1, and the tie stays with 0; one unit further
  // selects 1. At -260 cell 3 is 40 away and cell 2 is 60 away, so 3 wins.
  for (const Case c : {Case{0, 0}, Case{-50, 0}, Case{-51, 1}, Case{-260, 3}}) {
    carousel().Scroll->SetOffset({c.offset, 0, 0});
    // With the target equal to the offset the scroll has nowhere left to move, and the offset
    // under test stays as set.
    carousel().Scroll->TargetOffset = carousel().Scroll->Offset();
    // Positions are where the cells stand now, so let them settle on their targets first.
    for (auto& cell : carousel().Buttons) cell->GetTransform().SetLocalPosition({100.0f * cell->Index, 0, 0});
    // Called directly and not through Frames, so the carousel alone updates, from the offset and
    // positions just set.
    carousel().OnFrame();
    EXPECT_EQ(carousel().selectedButton, c.selected) << c.offset;
  }
  struct Target {
    int i, s;
    float x;
  };
  // Cells beside the selected one are pushed 25 away from it, a quarter of the separation. With 3
  // selected, cell 4 goes from 400 to 425 and cell 1 from 100 to 75, while cell 3 stays at 300.
  // Cell 1 is two places away and still moves by 25, so the push does not grow with distance.
  for (const Target t : {Target{1, 3, 75}, Target{3, 3, 300}, Target{4, 3, 425}}) {
    EXPECT_FLOAT_EQ(carousel().TargetPositionOf(t.i, t.s).x, t.x) << t.i;
  }
  // Cell 3 (Bob) is selected and not owned: pressing it does nothing; pressing Ann scrolls.
  CharacterSelectItemView& bob = *carousel().Buttons[3];
  // Being selected is not enough to show Play; the character must be owned too.
  EXPECT_FALSE(bob.PlayButton->GetObject().ActiveSelf());
  bob.CharacterButton->Click();
  carousel().CharacterButton(*carousel().Buttons[1]);
  // Only the target changes at once. The offset itself follows over the next frames, so it is not
  // compared here.
  EXPECT_EQ(carousel().Scroll->TargetOffset.x, -100.0f);
  carousel().LoadCharacter("Bob");
  EXPECT_TRUE(Loads().empty()) << "a character not owned is not played";
  EXPECT_TRUE(carousel().Visible);
  // Golden is owned from the start, so this call goes through where Bob's did not. The view may be
  // on its way out or already gone.
  carousel().LoadCharacter("Golden");
  EXPECT_EQ(Loads(), std::vector<std::string>{"Golden"});
  EXPECT_TRUE(carousel().Hiding || !carousel().Visible);
}

TEST_F(CharacterViewsTest, TheRevealKeepsANewCharacterAndSellsADuplicateOnce) {
  struct Case {
    std::string id;
    bool duplicate;
    std::string shown;
    bool keep;
    int coins;
  };
  // Nobody is not in the roster, so the reveal falls back to the default, Max. Max is already
  // owned, which makes it a duplicate to sell although the call says it is not one.
  const std::vector<Case> cases = {
      {"Ann", false, "Ann", true, 0},
      {"Max", true, "Max", false, GameVars::CoinsForDuplicateCharacter},
      {"Nobody", false, "Max", false, GameVars::CoinsForDuplicateCharacter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Events and coins start afresh in each case, because both are compared as totals below.
    Services::Get().Analytics().ClearEvents();
    save().SetCoins(0);
    reveal().ShowAnimated(c.id, c.duplicate);
    EXPECT_EQ(reveal().CharacterName(), c.shown);
    EXPECT_EQ(reveal().Keep->GetObject().ActiveSelf(), c.keep);
    EXPECT_EQ(reveal().Sell->GetObject().ActiveSelf(), !c.keep);
    EXPECT_EQ(reveal().Title->ActualText(), std::string(c.keep ? "You got " : "You got ") + c.shown + (c.keep ? "!" : " again!"));
    // Exactly one model: the one from the case before must be gone, and the next line takes the
    // first child.
    ASSERT_EQ(reveal().CharacterContainer->Children().size(), 1u);
    const auto& model = reveal().CharacterContainer->Children()[0]->GetTransform();
    EXPECT_EQ(model.LocalScale(), glm::vec3(0.1f));
    // The revealed model wears its own look even for a character the carousel would dress as
    // locked.
    EXPECT_NE(model.GetObject().GetComponent<MeshRenderer>()->SharedMaterial, carousel().NotOwnedMaterial);
    GuiButton& choice = c.keep ? *reveal().Keep : *reveal().Sell;
    choice.Click();
    choice.Click();  // a second confirm while the view goes
    EXPECT_EQ(save().Coins(), c.coins) << "paid once at most";
    // Two clicks give one load, and in the Nobody case the character loaded is Max.
    EXPECT_EQ(Loads(), std::vector<std::string>{c.shown});
    Frames(2);
    EXPECT_FALSE(reveal().Visible);
    // After two frames the model is either off the container or still listed but destroyed.
    EXPECT_TRUE(reveal().CharacterContainer->Children().empty() ||
                !reveal().CharacterContainer->Children()[0]->IsAlive());
  }
  // The lift is a tenth of the 14 used in the carousel, in step with the model's scale of 0.1. The
  // last child is taken, as a destroyed model of the loop may still come first.
  reveal().ShowAnimated("Falcon9", false);
  EXPECT_EQ(reveal().CharacterContainer->Children().back()->GetTransform().LocalPosition(), glm::vec3(0, 1.4f, 0));
}

TEST_F(CharacterViewsTest, BackOpensTheRevealAtOnceAndAHiddenRevealDoesNotOpen) {
  reveal().ShowAnimated("Ann", false);
  Frames(2);
  // Click converts to true while an action is bound to it. The test reads the state of the reveal
  // from that: bound during the suspense, cleared once it has opened.
  EXPECT_TRUE(static_cast<bool>(reveal().Back->Click)) << "Back skips the suspense";
  reveal().Back->Click();
  Frames(2);
  EXPECT_FALSE(static_cast<bool>(reveal().Back->Click)) << "after the opening Back does nothing";
  reveal().Hide();
  reveal().ShowAnimated("Bob", false);
  Frames(1);
  // Hidden one frame in, while the suspense still runs. Opening would have cleared the action of
  // Back, so finding it still bound two frames after the click shows that the opening never ran.
  reveal().Hide();
  reveal().Back->Click();
  Frames(2);
  EXPECT_TRUE(static_cast<bool>(reveal().Back->Click)) << "a reveal hidden in its suspense never opens";
}

TEST_F(CharacterViewsTest, ADisplayNameInsertedIntoARightToLeftTemplateKeepsItsLogicalOrder) {
  ASSERT_TRUE(Localization::Instance());
  // The language has to change before the reveal is shown, because the title is filled in at that
  // moment. The duplicate flag picks the template with words on both sides of the name, so a
  // misplaced name would show.
  Localization::Instance()->SetCurrentLanguage("Arabic");
  reveal().ShowAnimated("Max", true);
  // The text layer receives logical text and lays out each line's runs itself.
  EXPECT_EQ(reveal().Title->ActualText(), "حصلت على ماكس مرة أخرى!");
}

TEST_F(CharacterViewsTest, TheTrialOffersANewCharacterAndComesBackAtTheNextRestAfterThirtySeconds) {
  // Together with the two frames of SetUp this lets the carousel finish all its cells before the
  // trial is offered.
  Frames(2);
  for (const char* id : {"Ann", "Bob", "Falcon9"}) save().SetCharacterOwned(id, false);
  save().SetLastTryCharacter("Ann");
  // The pick can differ from call to call, so it is repeated. Ann is out as the last one offered,
  // Dot is disabled, and Max, Golden and Orbeck are owned, which leaves Bob and Falcon9.
  for (int i = 0; i < 20; ++i) {
    const auto c = TryCharacterMessageView::SelectCharacter();
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->Name == "Bob" || c->Name == "Falcon9") << c->Name << ": not the last one, never a special";
  }
  save().SetCharacterOwned("Bob", true);
  save().SetCharacterOwned("Falcon9", true);
  // Nothing is offered rather than the same character twice running.
  EXPECT_FALSE(TryCharacterMessageView::SelectCharacter()) << "only the last one offered is left";
  // Bob becomes the one candidate, which makes the offer below predictable.
  save().SetCharacterOwned("Bob", false);

  save().SetCurrentCharacter("Max");
  offer().ShowAnimated();
  EXPECT_EQ(offer().characterName, "Bob");
  EXPECT_EQ(save().LastTryCharacter(), "Bob");
  // The second call stands for a double press and must not load Bob again or replace Max as the
  // character to return to.
  offer().TryCharacter();
  offer().TryCharacter();
  EXPECT_TRUE(save().IsTryingCharacter());
  EXPECT_EQ(save().PreviousCharacter(), "Max");
  EXPECT_EQ(Loads(), std::vector<std::string>{"Bob"}) << "one trial";
  EXPECT_TRUE(banner().Visible);

  DateTime::SetClockForTesting(DateTime::FromParts(2026, 6, 1, 12, 0, 0, DateTime::Kind::Utc));
  // However long the lander waits on the platform, the full 30 seconds remain.
  Frames(120);
  EXPECT_EQ(banner().TextTimer->ActualText(), "00:30") << "the count starts at take-off";
  // Take-off at 12:00:00 starts the count, so the clock at 12:00:10 leaves 20 seconds.
  game->OnPlatform = false;
  Frames(2);
  DateTime::SetClockForTesting(DateTime::FromParts(2026, 6, 1, 12, 0, 10, DateTime::Kind::Utc));
  Frames(1);
  EXPECT_EQ(banner().TextTimer->ActualText(), "00:20");
  // The clock set forward shortens the trial; it ends in the air only at the next rest.
  DateTime::SetClockForTesting(DateTime::FromParts(2026, 6, 1, 12, 5, 0, DateTime::Kind::Utc));
  // At 12:05:00 the trial is over by more than four minutes. The banner stops at zero instead of
  // going negative, and the trial goes on because the lander is still in the air.
  Frames(3);
  EXPECT_EQ(banner().TextTimer->ActualText(), "00:00");
  EXPECT_TRUE(save().IsTryingCharacter());
  save().SetCurrentCharacter("Golden");  // picked in the carousel meanwhile
  game->OnPlatform = true;
  Frames(2);
  EXPECT_FALSE(save().IsTryingCharacter());
  // Bob's load is still in the list, so the last entry is compared. It is Max, saved when the
  // trial began, and not Golden, the current character when it ended.
  EXPECT_EQ(Loads().back(), "Max") << "the character flown before the trial comes back";
}

TEST(TrialTimerTest, TheBannerShowsWholeSecondsRoundedUp) {
  struct Case {
    double seconds;
    const char* shown;
  };
  // Rounding up keeps the banner above zero until the time is really out: 0.2 seconds still show
  // as 00:01, and 29.01 as 00:30.
  for (const Case c : {Case{30, "00:30"}, Case{29.01, "00:30"}, Case{0.2, "00:01"}, Case{0, "00:00"}, Case{61, "01:01"}}) {
    // The cast drops a part of a tick, far too little to change the whole second shown.
    const TimeSpan span{static_cast<int64_t>(c.seconds * TimeSpan::TicksPerSecond)};
    EXPECT_EQ(TryCharacterBannerView::Format(span), c.shown) << c.seconds;
  }
}

}  // namespace quor::testing::characterviews
