#include <gtest/gtest.h>

#include <functional>

#include "platform/audio/AudioSource.h"
#include "platform/render/Light.h"
#include "support/EngineTest.h"
#include "world/AmbientEnableCustomizer.h"
#include "world/DustEnableCustomizer.h"
#include "world/LightEnableCustomizer.h"
#include "world/SkyEnableCustomizer.h"
#include "world/StarsEnableCustomizer.h"
#include "world/WorldTestSupport.h"

namespace quor::testing::world {
namespace {

class LookCustomizersTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    game = Object::Create("Game")->AddComponent<TestGame>();
  }
  TestGame* game = nullptr;
};

TEST_F(LookCustomizersTest, EachSwitchOfTheLookHidesItsPart) {
  struct Case {
    const char* name;
    std::function<void(WorldCustomizer&)> set;
    std::function<bool(Object&)> shown;
    std::function<void(Object&)> make;
  };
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
    game->SetLook(custom);
    EXPECT_FALSE(c.shown(*o)) << c.name;
    game->SetLook(plain);
    EXPECT_TRUE(c.shown(*o)) << c.name;
  }
}

}  // namespace
}  // namespace quor::testing::world
