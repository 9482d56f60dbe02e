/*
 * Checks how shader text turns into render state and property defaults, how JSON material files
 * are read against a shader, and how renderers share or copy the result. Each case lays its files
 * over the content folder through Overlay and then loads them by name, so text, name lookup and
 * defaults are exercised together. Faults reach the tests in two ways: Shader::Parse hands back
 * null with an error string, while Resources::Load hands back null and writes to the log. The last
 * cases carry the same names into scenes, where an unknown one stops the scene from loading.
 */
#include <gtest/gtest.h>

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"
#include "support/EngineTest.h"

namespace quor::testing {
namespace {

constexpr const char* TestShader = R"(// A shader with one property of each kind.
#pragma queue 3000
#pragma blend additive
#pragma zwrite off
#pragma ztest off
#pragma cull front
#pragma property _Color color 1 0.5 0 1
#pragma property _Cutoff float 0.25
#pragma property _Offset vector 1 2 3 4
#pragma property _MainTex texture black
#ifdef VERTEX
void main() {}
#endif
)";

class MaterialTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Overlay("shaders/Test/All.glsl", TestShader);
  }
  // The name is both the file's stem and the key for Resources::Load<Material>, so the two have to
  // match.
  void MaterialFile(const std::string& name, const std::string& json) { Overlay("resources/materials/" + name + ".json", json); }
};

TEST_F(MaterialTest, ShaderDescribesItsStateAndProperties) {
  auto shader = Shader::Find("Test/All");
  // A fatal check, since the lines below go through the pointer.
  ASSERT_NE(shader, nullptr);
  EXPECT_EQ(shader->Name(), "Test/All");
  const RenderState& s = shader->State();
  EXPECT_EQ(s.Queue, 3000);
  EXPECT_EQ(s.Blend, BlendMode::Additive);
  EXPECT_FALSE(s.ZWrite);
  EXPECT_FALSE(s.ZTest);
  EXPECT_EQ(s.Cull, CullMode::Front);
  std::vector<std::string> names;
  for (auto& p : shader->Properties()) names.push_back(p.Name);
  // Properties keep the order of their declaration. _MainTex_ST is declared nowhere in the text: a
  // texture property adds it right after itself.
  EXPECT_EQ(names, (std::vector<std::string>{"_Color", "_Cutoff", "_Offset", "_MainTex", "_MainTex_ST"}));
  EXPECT_EQ(shader->FindProperty("_MainTex")->DefaultTexture, "black");
  // The first two numbers are the texture's scale and the last two its offset, so this default
  // leaves the picture as it is.
  EXPECT_EQ(shader->FindProperty("_MainTex_ST")->Default, glm::vec4(1, 1, 0, 0));
  // The description lines are blanked; the line numbers of the rest stay.
  EXPECT_EQ(shader->Source().find("#pragma"), std::string::npos);
  EXPECT_EQ(std::count(shader->Source().begin(), shader->Source().end(), '\n'), 13);
}

TEST_F(MaterialTest, MalformedShaderLinesAreRejectedWithTheirLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"#pragma blend maybe", "line 1: blend is off, alpha or additive"},
      {"\n#pragma queue soon", "line 2: expected a number after '#pragma queue'"},
      {"#pragma property _C colour 1 1 1 1", "unknown property type 'colour'"},
      {"#pragma property _C color 1 1 1", "bad default for property _C"},
      {"#pragma property _T texture grey", "bad default for property _T"},
      {"#pragma property _F float 1\n#pragma property _F float 2", "line 2: property _F is declared twice"},
      {"#pragma cull", "expected one value after '#pragma cull'"},
  };
  for (auto& [text, problem] : cases) {
    SCOPED_TRACE(text);
    std::string error;
    EXPECT_EQ(Shader::Parse("Bad", text, error), nullptr);
    EXPECT_NE(error.find(problem), std::string::npos) << error;
  }
  std::string error;
  EXPECT_NE(Shader::Parse("Fine", "#pragma optimize(on)\nvoid main() {}\n", error), nullptr) << "GLSL's own pragmas stay";
}

TEST_F(MaterialTest, ShadersIncludeSharedGlsl) {
  Overlay("shaders/Test/Part.glsl", "float shared;");
  std::string error;
  auto shader = Shader::Parse("Whole", "// first\n#pragma include Test/Part\nfloat own;\n", error);
  ASSERT_NE(shader, nullptr) << error;
  EXPECT_EQ(shader->Source(), "// first\n#line 1 1\nfloat shared;\n#line 3 0\nfloat own;\n");
  EXPECT_EQ(Shader::Parse("Lost", "\n#pragma include Test/Gone\n", error), nullptr);
  EXPECT_EQ(error, "Shader 'Lost', line 2: no shaders/Test/Gone.glsl to include");
}

TEST_F(MaterialTest, LoadsPropertiesAndKeywordsByName) {
  // The texture is made in memory, one red pixel encoded as PNG. The string is built from the byte
  // range and not from a C string, because PNG data contains zero bytes that would cut it short.
  Overlay("resources/textures/Dot.png", [] {
    Texture2D dot(1, 1, TextureFormat::RGB24);
    dot.SetPixel(0, 0, {1, 0, 0, 1});
    auto png = dot.EncodeToPng();
    return std::string(png.begin(), png.end());
  }());
  MaterialFile("Everything", R"({"shader": "Test/All", "keywords": ["NO_UVS"],
      "properties": {"_Color": "#ff000080", "_Cutoff": 0.75, "_Offset": [4, 3, 2, 1], "_MainTex": "Dot",
                     "_MainTex_ST": [2, 2, 0.5, 0]}})");
  auto m = Resources::Load<Material>("Everything");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->Name, "Everything");
  EXPECT_EQ(m->ShaderName(), "Test/All");
  // The last two hex digits are the alpha: 0x80 is 128, so about 0.502.
  EXPECT_NEAR(m->GetColor("_Color").a, 128.0f / 255.0f, 1e-6f);
  EXPECT_FLOAT_EQ(m->GetFloat("_Cutoff"), 0.75f);
  EXPECT_EQ(m->GetVector("_Offset"), glm::vec4(4, 3, 2, 1));
  ASSERT_NE(m->MainTexture(), nullptr);
  EXPECT_EQ(m->MainTexture()->Name, "Dot");
  // Read from [2, 2, 0.5, 0]: the scale is the first pair, the offset the second.
  EXPECT_EQ(m->GetTextureOffset("_MainTex"), glm::vec2(0.5f, 0));
  EXPECT_EQ(m->GetTextureScale("_MainTex"), glm::vec2(2, 2));
  EXPECT_TRUE(m->IsKeywordEnabled("NO_UVS"));
  // Loading a name again gives the same object, so a change made to a loaded material shows for
  // every holder of it.
  EXPECT_EQ(Resources::Load<Material>("Everything"), m);

  // Unset properties read as the shader's defaults; undeclared ones as zero.
  MaterialFile("Plain", R"({"shader": "Test/All"})");
  auto plain = Resources::Load<Material>("Plain");
  EXPECT_EQ(plain->GetColor("_Color"), glm::vec4(1, 0.5f, 0, 1));
  EXPECT_FLOAT_EQ(plain->GetFloat("_Cutoff"), 0.25f);
  // The shader's default "black" is not handed out as a texture object; an unset texture reads as
  // null.
  EXPECT_EQ(plain->MainTexture(), nullptr);
  EXPECT_TRUE(plain->HasProperty("_Offset"));
  EXPECT_FALSE(plain->HasProperty("_LightRamp"));
  EXPECT_EQ(plain->GetVector("_LightRamp"), glm::vec4(0));
  // Code may set a name the shader does not declare, and HasProperty then finds it. A material
  // file may not: the next test expects such a property to be refused.
  plain->SetFloat("_Extra", 1);
  EXPECT_TRUE(plain->HasProperty("_Extra"));
}

TEST_F(MaterialTest, BrokenMaterialFilesAreReported) {
  // Each JSON text breaks one rule, and the text beside it is the piece of the log message that
  // names the fault.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"properties": {}})", "expected {\"shader\": name, ...}"},
      {R"({"shader": "Test/None"})", "No shader named 'Test/None'"},
      {R"({"shader": "Test/All", "colour": "#fff"})", "unknown member 'colour'"},
      {R"({"shader": "Test/All", "properties": {"_Glow": 1}})", "property _Glow: the shader 'Test/All' has no such property"},
      {R"({"shader": "Test/All", "properties": {"_Color": "red"}})", "property _Color: expected a colour"},
      {R"({"shader": "Test/All", "properties": {"_Cutoff": "high"}})", "property _Cutoff"},
      {R"({"shader": "Test/All", "properties": {"_MainTex": "Missing"}})", "No texture named 'Missing'"},
      {R"({"shader": "Test/All", "keywords": "NO_UVS"})", "keywords: expected an array of names"},
      {R"({"shader": )", "is not valid JSON"},
  };
  int n = 0;
  for (auto& [json, problem] : cases) {
    SCOPED_TRACE(json);
    const std::string name = "Broken" + std::to_string(n++);
    MaterialFile(name, json);
    EXPECT_EQ(Resources::Load<Material>(name), nullptr);
    // The log is not emptied between cases, so the pieces looked for have to differ from one case
    // to the next, or an earlier message would satisfy a later check.
    EXPECT_TRUE(log.Contains(problem)) << "expected: " << problem;
  }
}

TEST_F(MaterialTest, RenderersShareAMaterialUntilOneTakesItsOwn) {
  MaterialFile("Shared", R"({"shader": "Test/All"})");
  Scene("Two", R"({"objects": [
      {"name": "A", "components": [{"type": "quor.MeshRenderer", "Mesh": "Box", "Material": "Shared"}]},
      {"name": "B", "components": [{"type": "quor.MeshRenderer", "Mesh": "Box", "Material": "Shared"}]}]})");
  engine().Scenes().LoadNow("Two");
  auto* a = Object::FindByName("A")->GetComponent<MeshRenderer>();
  auto* b = Object::FindByName("B")->GetComponent<MeshRenderer>();
  ASSERT_NE(a->SharedMaterial, nullptr);
  EXPECT_EQ(a->SharedMaterial, b->SharedMaterial);
  EXPECT_EQ(a->SharedMesh, b->SharedMesh);

  // The first call copies the shared material and puts the copy into SharedMaterial; later calls
  // return that copy.
  auto own = a->GetMaterial();
  EXPECT_EQ(a->GetMaterial(), own) << "made once";
  EXPECT_EQ(a->SharedMaterial, own);
  EXPECT_EQ(own->Name, "Shared (Instance)");
  own->SetColor("_Color", {0, 1, 0, 1});
  // The other renderer still reads the shader's default colour, so the copy and the original hold
  // separate values.
  EXPECT_EQ(b->SharedMaterial->GetColor("_Color"), glm::vec4(1, 0.5f, 0, 1));

  // A clone starts on the same material and makes its own copy when it asks.
  Object* copy = Object::Instantiate(a->GetObject());
  auto* c = copy->GetComponent<MeshRenderer>();
  EXPECT_EQ(c->SharedMaterial, own);
  // The clone points at a's copy but does not count as its owner, so asking for its material makes
  // another one. Otherwise a change to the clone would recolour a as well.
  EXPECT_NE(c->GetMaterial(), own);

  MaterialPropertyBlock block;
  block.SetColor("_Color", {0, 0, 1, 1});
  // A block lays values over the material for this renderer alone, without copying the material.
  // Colours are stored as vectors, which is why FindVector finds this one.
  b->SetPropertyBlock(block);
  EXPECT_TRUE(b->HasPropertyBlock());
  MaterialPropertyBlock back;
  b->GetPropertyBlock(back);
  EXPECT_EQ(*back.FindVector("_Color"), glm::vec4(0, 0, 1, 1));
  EXPECT_FALSE(a->HasPropertyBlock());
}

TEST_F(MaterialTest, ScenesNamingUnknownAssetsDoNotLoad) {
  Scene("BadMesh", R"({"objects": [{"name": "A", "components": [{"type": "quor.MeshRenderer", "Mesh": "Teapot"}]}]})");
  // One name that cannot be resolved fails the whole scene, and LoadNow returns an invalid scene
  // instead of one with a gap in it.
  EXPECT_FALSE(engine().Scenes().LoadNow("BadMesh").IsValid());
  EXPECT_TRUE(log.Contains("No mesh named 'Teapot'"));
  Scene("BadMaterial", R"({"objects": [{"name": "A", "components": [{"type": "quor.MeshRenderer", "Material": "Nope"}]}]})");
  EXPECT_FALSE(engine().Scenes().LoadNow("BadMaterial").IsValid());
  EXPECT_TRUE(log.Contains("No material named 'Nope'"));
}

}  // namespace
}  // namespace quor::testing
