#include <gtest/gtest.h>

#include "interface/TypeTextEvent.h"
#include "platform/anim/Sequence.h"
#include "platform/scene/Object.h"
#include "platform/text/TextMesh.h"
#include "support/EngineTest.h"

namespace {

TEST(TypeTextEvent, ATagIsTypedWholeOrNotAtAll) {
  const std::string text = "Hi <b>you</b>!";
  struct Case {
    size_t count;
    const char* shown;
  } cases[] = {
      {0, ""},           {3, "Hi "},         {4, "Hi "},          {5, "Hi "},  // inside "<b>": cut before it
      {6, "Hi <b>"},     {7, "Hi <b>y"},     {10, "Hi <b>you"},   {12, "Hi <b>you"},
      {13, "Hi <b>you</b>"}, {14, "Hi <b>you</b>!"}, {99, "Hi <b>you</b>!"},
  };
  for (const Case& c : cases) EXPECT_EQ(text.substr(0, TypeTextEvent::TypedLength(text, c.count)), c.shown) << c.count;
  // A '<' with no tag after it still holds the typing back to it until the text is whole.
  EXPECT_EQ(TypeTextEvent::TypedLength("a < b", 4), 2u);
}

TEST(TypeTextEvent, TheCountFollowsTheTimeAndRoundsHalvesToEven) {
  struct Case {
    float elapsed, duration;
    size_t length, count;
  } cases[] = {{0, 1, 10, 0}, {0.5f, 1, 10, 5}, {0.25f, 1, 10, 2}, {0.125f, 1, 4, 0}, {0.375f, 1, 4, 2}, {0.625f, 1, 4, 2},
               {2, 1, 10, 10}, {-1, 1, 10, 0}, {0.5f, 0, 10, 10}};
  for (const Case& c : cases) EXPECT_EQ(TypeTextEvent::CountAt(c.elapsed, c.duration, c.length), c.count) << c.elapsed;
}

}  // namespace

namespace quor::testing {
namespace {

class TypeTextEventTest : public EngineTest {
 protected:
  // A label typed out by an event over ten frames of a twelve-frame sequence.
  Sequence& Make() {
    Scene("Typing", R"({"objects": [{"name": "View", "children": [
        {"name": "Label", "components": [{"type": "quor.TextMesh", "Text": "Go <b>now</b>!"}]},
        {"name": "Anim", "components": [{"type": "quor.Sequence", "Length": 12,
          "Events": [{"Type": "TypeTextEvent", "Owner": "Label", "Start": 0, "Length": 10}]}]}]}]})");
    engine().Scenes().LoadNow("Typing");
    return *Object::FindByName("View")->GetTransform().Find("Anim")->GetObject().GetComponent<Sequence>();
  }
  std::string Shown() {
    return Object::FindByName("View")->GetTransform().Find("Label")->GetObject().GetComponent<TextMesh>()->GetText();
  }
};

TEST_F(TypeTextEventTest, TypesTheTextOutAndShowsItWholeAtTheEndOrWhenStopped) {
  const std::string whole = "Go <b>now</b>!";
  Sequence& s = Make();
  s.Play();
  Frames(4);
  const std::string part = Shown();
  EXPECT_LT(part.size(), whole.size());
  EXPECT_EQ(whole.rfind(part, 0), 0u) << part;  // a prefix of the text
  // a tag shows whole or not at all
  EXPECT_TRUE(part.find('<') == std::string::npos || part.find('>') != std::string::npos) << part;
  Frames(12);
  EXPECT_EQ(Shown(), whole);

  Restart();
  Sequence& again = Make();
  again.Play();
  Frames(3);
  again.Stop();
  EXPECT_EQ(Shown(), whole);
}

}  // namespace
}  // namespace quor::testing
