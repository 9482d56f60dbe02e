/*
 * Loads scenes holding a text component and looks at the mesh, the alignment and the text that
 * come out. Glyphs are baked apart from the layout, so a mesh is available only after TextModule
 * has finished the ones asked for; Baked() goes through those steps in order. Sequence is tested
 * on the same component, as a writer of its text.
 */
#include "platform/anim/Sequence.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/text/FontAsset.h"
#include "platform/text/TextMesh.h"
#include "platform/text/TextModule.h"
#include "support/EngineTest.h"

namespace quor::testing {
namespace {

class TextMeshTest : public EngineTest {
 protected:
  // Both arguments are pasted into the JSON: fields is a list of members without a comma at either
  // end, and transform, if given, must begin with a comma. The scene owns the returned text, so
  // the reference ends with it.
  TextMesh& Make(const std::string& fields, const std::string& transform = "") {
    Scene("Texts", R"({"objects": [{"name": "Label")" + transform +
                       R"(, "components": [{"type": "quor.TextMesh", )" + fields + "}]}]}");
    SceneManager::Get().LoadAdditive("Texts");
    Frames(1);
    return *Object::FindByName("Label")->GetComponent<TextMesh>();
  }
  // The mesh once the text's glyphs are baked.
  const Mesh* Baked(TextMesh& text) {
    // The update comes first because it asks for the glyphs that Finish() then waits for.
    text.ForceMeshUpdate();
    TextModule::Instance()->Finish();
    return text.DrawnMesh();
  }
};

TEST_F(TextMeshTest, ATextDrawsOnlyOnceAllItsGlyphsAreBaked) {
  TextMesh& text = Make(R"("Text": "Quor 42", "FontSize": 10)");
  // Never waited for: the first look finds the glyphs queued.
  text.SetText("Wxyz \u00e9\u00df");
  EXPECT_EQ(text.DrawnMesh(), nullptr);
  EXPECT_FALSE(text.GlyphsReady());
  const Mesh* mesh = Baked(text);
  ASSERT_NE(mesh, nullptr);
  // Six visible characters with four corners each make 24 vertices.
  EXPECT_EQ(mesh->Vertices.size(), 6u * 4u) << "a quad a visible glyph, none for the blank";
  EXPECT_TRUE(text.GlyphsReady());
}

TEST_F(TextMeshTest, AMirroredTextMirrorsItsMeshBack) {
  TextMesh& plain = Make(R"("Text": "ab", "FontSize": 10, "Alignment": "TopLeft")");
  ASSERT_NE(Baked(plain), nullptr);
  // A copy, because the mesh goes away with the engine torn down below.
  const std::vector<glm::vec3> upright = plain.DrawnMesh()->Vertices;
  // A fresh engine, so that the name "Label" finds the flipped text and not the first one.
  TearDown();
  SetUp();
  TextMesh& flipped = Make(R"("Text": "ab", "FontSize": 10, "Alignment": "TopLeft")", R"(, "scale": [-1, 1, 1])");
  const Mesh* mesh = Baked(flipped);
  ASSERT_NE(mesh, nullptr);
  ASSERT_EQ(mesh->Vertices.size(), upright.size());
  // Seen through the mirror, every vertex is where the upright text has it.
  const glm::mat4 world = flipped.GetTransform().LocalToWorldMatrix();
  for (size_t i = 0; i < upright.size(); ++i) {
    // A corner at x = 3 in the upright mesh has to be at -3 here, which the scale of -1 turns back
    // into 3.
    const glm::vec3 seen = glm::vec3(world * glm::vec4(mesh->Vertices[i], 1.0f));
    EXPECT_NEAR(seen.x, upright[i].x, 1e-4f);
    EXPECT_NEAR(seen.y, upright[i].y, 1e-4f);
  }
}

TEST_F(TextMeshTest, AlignmentsReadFromDataByName) {
  TextMesh& text = Make(R"("Text": "a", "Alignment": "BottomJustified")");
  EXPECT_EQ(text.Alignment.Horizontal, HorizontalAlignment::Justified);
  EXPECT_EQ(text.Alignment.Vertical, VerticalAlignment::Bottom);
  Scene("Bad", R"({"objects": [{"name": "B", "components": [{"type": "quor.TextMesh", "Alignment": "Sideways"}]}]})");
  SceneManager::Get().LoadAdditive("Bad");
  Frames(1);
  EXPECT_TRUE(log.Contains("expected an alignment"));
}

TEST_F(TextMeshTest, ASequencesTextTrackWritesTheText) {
  Scene("Texts", R"({"objects": [{"name": "View", "children": [
      {"name": "Label", "components": [{"type": "quor.TextMesh", "Text": "", "FontSize": 1}]},
      {"name": "Anim", "components": [{"type": "quor.Sequence", "Length": 10,
        "Tracks": [{"Target": "Label", "Property": "text", "Keys": [[0, "3"], [5, "2"], [10, "GO"]]}]}]}]}]})");
  SceneManager::Get().LoadAdditive("Texts");
  Frames(1);
  Transform& view = Object::FindByName("View")->GetTransform();
  auto& label = *view.Find("Label")->GetObject().GetComponent<TextMesh>();
  auto& anim = *view.Find("Anim")->GetObject().GetComponent<Sequence>();
  // A key's text holds until the next key: frame 4 still shows "3" and frame 9 still "2". No value
  // is blended.
  const std::vector<std::pair<int, std::string>> cases = {{0, "3"}, {4, "3"}, {5, "2"}, {9, "2"}, {10, "GO"}};
  for (const auto& [frame, text] : cases) {
    // No frame runs in between, so SetFrame itself must write the text.
    anim.SetFrame(frame);
    EXPECT_EQ(label.GetText(), text) << "frame " << frame;
  }
}

}  // namespace
}  // namespace quor::testing
