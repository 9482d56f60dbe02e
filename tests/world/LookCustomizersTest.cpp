/*
 * Checks the components that hide parts of the scene when the current world customizer asks for
 * it, and the speed correction that makes a clip fit the world's loop. The switches run through
 * one table: each row builds its object, sets one flag on a customizer, and knows how to read
 * whether its part is shown. The Game object carries the current customizer between the two sides.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/audio/AudioSource.h"
#include "platform/render/Light.h"
#include "support/EngineTest.h"
#include "world/AmbientEnableCustomizer.h"
#include "world/AnimateByPosition.h"
#include "world/DustEnableCustomizer.h"
#include "world/LightEnableCustomizer.h"
#include "world/SkyEnableCustomizer.h"
#include "world/StarsEnableCustomizer.h"
#include "core/Game.h"
#include "world/WorldCustomizer.h"
#include "world/WorldTestSupport.h"

namespace quor::testing::world {
namespace {

class LookCustomizersTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    game = Object::Create("Game")->AddComponent<::Game>();
  }
  ::Game* game = nullptr;
};

TEST_F(LookCustomizersTest, EachSwitchOfTheLookHidesItsPart) {
  // One switch: make builds the object with its customizer component, set turns on the flag under
  // test, and shown reads the result from the object.
  struct Case {
    const char* name;
    std::function<void(WorldCustomizer&)> set;
    std::function<bool(Object&)> shown;
    std::function<void(Object&)> make;
  };
  // Sky, stars and dust hide a child object, so their result is the active state of the first
  // child; light and ambient switch off a component on the object itself.
  const auto children = [](Object& o) { return o.Children().front()->ActiveSelf(); };
  const auto child = [](auto addCustomizer) {
    return [addCustomizer](Object& o) {
      Object::Create("Part", &o.GetTransform());
      addCustomizer(o);
    };
  };
  const Case cases[] = {
      {"light", [](WorldCustomizer& w) { w.CustomLight = true; },
       [](Object& o) { return o.GetComponent<Light>()->Enabled(); },
       [](Object& o) {
         o.AddComponent<Light>();
         o.AddComponent<LightEnableCustomizer>();
       }},
      {"ambient", [](WorldCustomizer& w) { w.CustomAmbient = true; },
       [](Object& o) { return o.GetComponent<AudioSource>()->Enabled(); },
       [](Object& o) {
         o.AddComponent<AudioSource>();
         o.AddComponent<AmbientEnableCustomizer>();
       }},
      {"sky", [](WorldCustomizer& w) { w.CustomSky = true; }, children,
       child([](Object& o) { o.AddComponent<SkyEnableCustomizer>(); })},
      {"stars", [](WorldCustomizer& w) { w.HideStars = true; }, children,
       child([](Object& o) { o.AddComponent<StarsEnableCustomizer>(); })},
      {"dust", [](WorldCustomizer& w) { w.HideDust = true; }, children,
       child([](Object& o) { o.AddComponent<DustEnableCustomizer>(); })},
  };
  for (const Case& c : cases) {
    Object* o = Object::Create(c.name);
    c.make(*o);
    auto* plain = Object::Create("Plain")->AddComponent<WorldCustomizer>();
    auto* custom = Object::Create("Custom")->AddComponent<WorldCustomizer>();
    c.set(*custom);
    // No frame runs between the change of customizer and the check, so the parts have to follow
    // the change at once. Going back to the plain customizer shows that hiding is undone.
    game->SetCurrentCustomizer(custom);
    EXPECT_FALSE(c.shown(*o)) << c.name;
    game->SetCurrentCustomizer(plain);
    EXPECT_TRUE(c.shown(*o)) << c.name;
  }
}

TEST(AnimateByPositionTest, AClipRepeatsAWholeNumberOfTimesOverALoop) {
  // 130731 / 2 = 65365.5 cycles, rounded to the even 65366.
  EXPECT_FLOAT_EQ(AnimateByPosition::WholeCycles(1.0f, 2.0f), 65366.0f / 65365.5f);
  // Here too 130731 * 0.5 / 1 = 65365.5 cycles become 65366, and the speed is 65366 / 130731,
  // slightly above 0.5.
  EXPECT_FLOAT_EQ(AnimateByPosition::WholeCycles(0.5f, 1.0f), 1.0f / 130731.0f * 65366.0f);
  // A clip of length 0 has no cycle count, and the speed comes back unchanged.
  EXPECT_EQ(AnimateByPosition::WholeCycles(1.0f, 0.0f), 1.0f);
}

}  // namespace
}  // namespace quor::testing::world
