/*
 * Checks how the textures of the current world look reach the materials of renderers below a
 * customizer. The fixture makes a Game and a look but leaves the look unset, so each test chooses
 * whether it becomes current before or after a customizer is enabled; both orders must give the
 * same result. Texture pointers show what was applied, and material pointers show whether a
 * renderer kept its material, got a copy or shares one. The last test follows the same route for a
 * plant angle instead of a texture.
 */
#include <gtest/gtest.h>

#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/scene/ComponentRegistry.h"
#include "support/EngineTest.h"
#include "world/PlantAngleCustomizer.h"
#include "world/PrefabGenerator.h"
#include "world/TextureCustomizer.h"
#include "world/TextureCustomizerIgnore.h"
#include "core/Game.h"
#include "world/WorldCustomizer.h"
#include "world/WorldTestSupport.h"

namespace quor::testing::world {
namespace {

using Class = TextureCustomizer::TextureClass;

class TextureCustomizerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    game = Object::Create("Game")->AddComponent<::Game>();
    look = Object::Create("World")->AddComponent<WorldCustomizer>();
    look->FrontPalette = Named("Palette");
    look->RampGame = Named("RampGame");
  }

  // Each call makes a new texture, so comparing pointers is enough to tell two looks apart; the
  // pixels play no part.
  static std::shared_ptr<Texture2D> Named(const std::string& name) {
    auto t = std::make_shared<Texture2D>(2, 2);
    t->Name = name;
    return t;
  }
  // Builds a material from property declarations alone. The parse error is checked with EXPECT
  // because ASSERT cannot be used in a function that returns a value.
  static std::shared_ptr<Material> MaterialOf(const std::string& shaderName, const std::string& properties) {
    std::string error;
    auto shader = Shader::Parse(shaderName, properties, error);
    EXPECT_EQ(error, "");
    return std::make_shared<Material>(shader);
  }
  static std::shared_ptr<Material> Toon() {
    return MaterialOf("Tarvik/ToonLighting", "#pragma property _MainTex texture white\n#pragma property _LightRamp texture white\n");
  }

  // Puts the renderer on a child of the parent, so a customizer on the parent has to search below
  // itself. The tests call this before Customizer, so the renderer already exists when the
  // textures are applied.
  MeshRenderer* Renderer(Object* parent, std::shared_ptr<Material> material, const std::string& name = "R") {
    auto* r = Object::Create(name, &parent->GetTransform())->AddComponent<MeshRenderer>();
    r->SharedMaterial = std::move(material);
    return r;
  }
  // A customizer on `root` that puts the palette into _MainTex and the game ramp into _LightRamp.
  TextureCustomizer* Customizer(Object* root, bool ramp = true) {
    // The object is inactive while the component is added and its list filled. Otherwise the
    // customizer could be enabled with an empty list and have nothing to apply when a look is
    // already current.
    root->SetActive(false);
    auto* c = root->AddComponent<TextureCustomizer>();
    c->Textures = {{Class::FrontPalette, "_MainTex"}};
    if (ramp) c->Textures.push_back({Class::RampGame, "_LightRamp"});
    root->SetActive(true);
    return c;
  }

  ::Game* game = nullptr;
  WorldCustomizer* look = nullptr;
};

// A frame without a look must leave the texture unset. Once the look is set, the textures are
// there without another frame.
TEST_F(TextureCustomizerTest, NothingIsAppliedUntilALookIsCurrent) {
  Object* root = Object::Create("Root");
  MeshRenderer* r = Renderer(root, Toon());
  Customizer(root);
  Frames(1);
  EXPECT_EQ(r->SharedMaterial->GetTexture("_MainTex"), nullptr);
  game->SetCurrentCustomizer(look);
  EXPECT_EQ(r->SharedMaterial->GetTexture("_MainTex"), look->FrontPalette);
  EXPECT_EQ(r->SharedMaterial->GetTexture("_LightRamp"), look->RampGame);
}

// No frame runs here: reactivating the root inside the helper is enough to apply the look that is
// already current.
TEST_F(TextureCustomizerTest, ACustomizerEnabledLaterAppliesAtOnce) {
  game->SetCurrentCustomizer(look);
  Object* root = Object::Create("Root");
  MeshRenderer* r = Renderer(root, Toon());
  Customizer(root);
  EXPECT_EQ(r->SharedMaterial->GetTexture("_MainTex"), look->FrontPalette);
}

// Comparing the material pointers shows that no copy was made, and the null texture shows that the
// original was not written to either. The ignore component sits on the parent of the renderer, so
// it covers what is below it and not just its own object.
TEST_F(TextureCustomizerTest, LeavesMaterialsWithoutThePropertyAndIgnoredRenderersAlone) {
  game->SetCurrentCustomizer(look);
  Object* root = Object::Create("Root");
  auto plain = MaterialOf("Lit/Plain", "#pragma property _Color color 1 1 1 1\n");
  MeshRenderer* noProperty = Renderer(root, plain);
  Object* ignored = Object::Create("Ignored", &root->GetTransform());
  ignored->AddComponent<TextureCustomizerIgnore>();
  auto toon = Toon();
  MeshRenderer* below = Renderer(ignored, toon, "Below");
  Customizer(root);
  EXPECT_EQ(noProperty->SharedMaterial, plain);
  EXPECT_EQ(below->SharedMaterial, toon);
  EXPECT_EQ(toon->GetTexture("_MainTex"), nullptr);
}

// The exception holds for the ramp entry only; the palette entry of the same customizer is still
// applied to the same material.
TEST_F(TextureCustomizerTest, AMaterialLitByItsOwnRampKeepsIt) {
  game->SetCurrentCustomizer(look);
  Object* root = Object::Create("Root");
  auto toon = Toon();
  toon->SetTexture("_LightRamp", Named("Ramp_Self"));
  MeshRenderer* r = Renderer(root, toon);
  Customizer(root);
  EXPECT_EQ(r->SharedMaterial->GetTexture("_LightRamp")->Name, "Ramp_Self");
  EXPECT_EQ(r->SharedMaterial->GetTexture("_MainTex"), look->FrontPalette);
}

// The two renderers belong to different customizers, so the copy is shared across customizers and
// not just within one. The authored material stays unchanged.
TEST_F(TextureCustomizerTest, RenderersOfOneToonMaterialShareOneCustomisedCopy) {
  game->SetCurrentCustomizer(look);
  auto toon = Toon();
  Object* a = Object::Create("A");
  Object* b = Object::Create("B");
  MeshRenderer* ra = Renderer(a, toon);
  MeshRenderer* rb = Renderer(b, toon);
  // Copies are matched by ramp and palette offset, so the ramp is left as authored here.
  Customizer(a, false);
  Customizer(b, false);
  EXPECT_EQ(ra->SharedMaterial, rb->SharedMaterial);
  EXPECT_NE(ra->SharedMaterial, toon);
  EXPECT_EQ(toon->GetTexture("_MainTex"), nullptr);
  EXPECT_EQ(rb->SharedMaterial->GetTexture("_MainTex"), look->FrontPalette);
}

TEST_F(TextureCustomizerTest, MaterialsOfOtherColoursOrKeywordsKeepCopiesOfTheirOwn) {
  game->SetCurrentCustomizer(look);
  auto coloured = [] {
    return MaterialOf("Tarvik/ToonLighting",
                      "#pragma property _MainTex texture white\n#pragma property _Color color 1 1 1 1\n");
  };
  // Four separate material objects, of which only red and redAgain have equal contents. Sharing
  // therefore has to follow contents: matching too loosely would give the green renderer a red
  // material or lose the keyword, and matching by object would split the two reds.
  auto red = coloured(), green = coloured(), lit = coloured(), redAgain = coloured();
  red->SetColor("_Color", {1, 0, 0, 1});
  green->SetColor("_Color", {0, 1, 0, 1});
  lit->SetColor("_Color", {1, 0, 0, 1});
  lit->EnableKeyword("_EMISSION");
  redAgain->SetColor("_Color", {1, 0, 0, 1});
  std::vector<MeshRenderer*> renderers;
  for (const auto& m : {red, green, lit, redAgain}) {
    Object* o = Object::Create("O");
    renderers.push_back(Renderer(o, m));
    Customizer(o, false);
  }
  EXPECT_EQ(renderers[0]->SharedMaterial->GetColor("_Color"), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(renderers[1]->SharedMaterial->GetColor("_Color"), glm::vec4(0, 1, 0, 1));
  EXPECT_TRUE(renderers[2]->SharedMaterial->IsKeywordEnabled("_EMISSION"));
  EXPECT_FALSE(renderers[0]->SharedMaterial->IsKeywordEnabled("_EMISSION"));
  EXPECT_EQ(renderers[3]->SharedMaterial, renderers[0]->SharedMaterial) << "the same look still shares one copy";
}

// The second look has to replace textures in a material that the first one has already customised.
TEST_F(TextureCustomizerTest, ANewLookIsAppliedToEveryRegisteredCustomizer) {
  game->SetCurrentCustomizer(look);
  Object* root = Object::Create("Root");
  MeshRenderer* r = Renderer(root, Toon());
  Customizer(root);
  WorldCustomizer* other = Object::Create("Other")->AddComponent<WorldCustomizer>();
  other->FrontPalette = Named("OtherPalette");
  game->SetCurrentCustomizer(other);
  EXPECT_EQ(r->SharedMaterial->GetTexture("_MainTex"), other->FrontPalette);
  // A disabled customizer leaves the registry and keeps what it applied.
  root->GetComponent<TextureCustomizer>()->SetEnabled(false);
  game->SetCurrentCustomizer(look);
  EXPECT_EQ(r->SharedMaterial->GetTexture("_MainTex"), other->FrontPalette);
}

TEST_F(TextureCustomizerTest, PlantAngleFollowsTheLook) {
  Object* o = Object::Create("Plants");
  o->SetActive(false);
  auto* plants = o->AddComponent<PrefabGenerator>();
  o->AddComponent<PlantAngleCustomizer>();
  o->SetActive(true);
  // The factor is set before the look becomes current, since that is the moment at which it is
  // passed on to the generator beside the customizer.
  look->PlantAngleFactor = 0.25f;
  game->SetCurrentCustomizer(look);
  EXPECT_EQ(plants->MaxAngleFactor, 0.25f);
}

}  // namespace
}  // namespace quor::testing::world
