/*
 * Checks skinned meshes twice: as positions computed for single vertices, and as pictures drawn on
 * the GPU. The numeric test builds a two-bone triangle from JSON, poses the second bone and
 * compares skinned positions and world bounds with values worked out by hand. A table of malformed
 * models goes through the same JSON reader, which must refuse them with a reason. The picture test
 * renders a model, shifts one bone and counts what changed between the two shots.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <glm/gtc/quaternion.hpp>

#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/ModelFile.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/render/Window.h"
#include "platform/storage/Files.h"
#include "platform/storage/Resources.h"
#include "support/EngineTest.h"
#include "support/ScreenPicture.h"

namespace quor::testing::skinning {

// Two bones one unit apart; vertex 0 on bone 0, vertex 1 on bone 1, vertex 2 half on each.
constexpr const char* TwoBones = R"({
  "Vertices": [0, 0, 0,  0, 1, 0,  0, 0.5, 0],
  "Indices": [0, 1, 2],
  "BoneIndices": [0, 0, 0, 0,  1, 0, 0, 0,  1, 0, 0, 0],
  "BoneWeights": [1, 0, 0, 0,  1, 0, 0, 0,  0.5, 0.5, 0, 0],
  "BindPoses": [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1,
                1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1]})";

class SkinnedMeshTest : public EngineTest {
 protected:
  // Builds the triangle on a model object whose two children serve as bones. The mesh is checked
  // with EXPECT because gtest's ASSERT macros return without a value and so need a void function.
  SkinnedMeshRenderer* Make() {
    std::string error;
    auto mesh = ModelFile::FromJson("TwoBones", nlohmann::json::parse(TwoBones), error);
    EXPECT_TRUE(mesh) << error;
    Object* model = Object::Create("Model");
    Object* a = Object::Create("A", &model->GetTransform());
    Object* b = Object::Create("B", &model->GetTransform());
    // One unit up cancels the -1 translation in the second bind pose, so the unposed model skins
    // to its own vertices.
    b->GetTransform().SetLocalPosition({0, 1, 0});
    auto* r = model->AddComponent<SkinnedMeshRenderer>();
    r->SharedMesh = mesh;
    // The order must match the bone indices and bind poses in the JSON: a is bone 0, b is bone 1.
    r->Bones = {Ref<Object>(a), Ref<Object>(b)};
    return r;
  }
};

TEST_F(SkinnedMeshTest, VerticesFollowTheirBonesByWeight) {
  SkinnedMeshRenderer* r = Make();
  Object& b = *r->Bones[1];
  struct Case {
    const char* name;
    glm::vec3 bonePosition;
    float boneTurn;  // degrees about z
    glm::vec3 tip, middle;
  };
  // In the turned case bone 1 sees the middle vertex at (0, -0.5, 0); 90 degrees about z takes
  // that to (0.5, 0, 0), and the bone's place to (0.5, 1, 0). Averaged with bone 0's (0, 0.5, 0)
  // this gives (0.25, 0.75, 0). The tip lies on the bone's origin, so turning leaves it where it
  // was.
  const Case cases[] = {
      {"in the bind pose", {0, 1, 0}, 0, {0, 1, 0}, {0, 0.5f, 0}},
      {"the tip bone moved", {2, 1, 0}, 0, {2, 1, 0}, {1, 0.5f, 0}},
      {"the tip bone turned", {0, 1, 0}, 90, {0, 1, 0}, {0.25f, 0.75f, 0}},
  };
  for (const Case& c : cases) {
    b.GetTransform().SetLocalPosition(c.bonePosition);
    b.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(c.boneTurn), glm::vec3(0, 0, 1)));
    const glm::vec3 tip = r->SkinnedVertex(1), middle = r->SkinnedVertex(2);
    EXPECT_NEAR(glm::length(tip - c.tip), 0.0f, 1e-5f) << c.name;
    EXPECT_NEAR(glm::length(middle - c.middle), 0.0f, 1e-5f) << c.name;
    EXPECT_NEAR(glm::length(r->SkinnedVertex(0)), 0.0f, 1e-5f) << c.name;
    const Bounds bounds = r->WorldBounds();
    EXPECT_TRUE(bounds.Contains(tip) && bounds.Contains(middle)) << c.name;
  }
  // Both bones weigh 0.5 on vertex 2; the one expected to win the tie is bone 1, which stands in
  // the first slot.
  EXPECT_EQ(r->SharedMesh->DominantBone(2), 1);
  // The last case left the bone turned by 90 degrees. glm's quaternion takes w first, so this is
  // no rotation.
  b.GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
  b.GetTransform().SetLocalPosition({2, 1, 0});
  r->Quality = 1;
  EXPECT_NEAR(glm::length(r->SkinnedVertex(2) - glm::vec3(2, 0.5f, 0)), 0.0f, 1e-5f)
      << "one bone per vertex: the middle follows its heaviest bone alone";
}

TEST(ModelFileTest, MalformedModelsAreRefusedWithAReason) {
  struct Case {
    const char* json;
    const char* reason;
  };
  // These texts are valid JSON, so the refusal has to come from FromJson and not from the parser.
  // The colour case gives 8 numbers, two RGBA entries, for one vertex; the bone case names bone 3
  // with a single bind pose.
  const Case cases[] = {
      {R"({"Vertices": [0, 0]})", "list of 3s"},
      {R"({"Vertices": [0, 0, 0], "Indices": [0, 0, 1]})", "vertex it lacks"},
      {R"({"Vertices": [0, 0, 0], "Colors": [1, 1, 1, 1, 1, 1, 1, 1], "Indices": []})", "one entry per vertex"},
      {R"({"Vertices": [0, 0, 0], "BoneIndices": [3, 0, 0, 0], "BoneWeights": [1, 0, 0, 0],
           "BindPoses": [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]})", "bind pose"},
      {R"([1, 2, 3])", "not a model"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ModelFile::FromJson("Broken", nlohmann::json::parse(c.json), error)) << c.json;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

class SkinnedPictureTest : public EngineTest {
 protected:
  static constexpr int Width = 240, Height = 240;
  EngineConfig Config() const override { return Offscreen(Width, Height); }
  // Runs a frame before reading the screen, so that a bone moved since the last shot is in the new
  // picture.
  std::vector<uint8_t> Shot(const std::string& name) {
    Frames(1);
    return ScreenPicture(Width, Height, name);
  }
};

// The lander's model drawn skinned on the GPU: its parts show, and a turned bone moves its part.
TEST_F(SkinnedPictureTest, TheLanderModelDrawsAndBendsWithItsBones) {
  if (!engine().Module<Window>()) GTEST_SKIP() << "No OpenGL here: " << Window::OpenError();
  Scene("Look", R"({"objects": [
    {"name": "Camera", "position": [0, 1.2, -5], "components": [{"type": "quor.Camera", "FieldOfView": 45,
      "BackgroundColor": "#000000ff"}]},
    {"name": "Sun", "rotation": [30, -30, 0], "components": [{"type": "quor.Light", "Type": 0, "Intensity": 0.8},
      {"type": "quor.Light", "Type": 1, "Intensity": 0.4}]}]})");
  engine().Scenes().LoadNow("Look");
  engine().Scenes().LoadNow("MaxLander");
  const auto lit = [](const std::vector<uint8_t>& rgb) {
    int n = 0;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) n += rgb[i] + rgb[i + 1] + rgb[i + 2] > 60;
    return n;
  };
  const std::vector<uint8_t> rest = Shot("skinned-lander.png");
  // Asks for more than 240 * 240 / 20 = 2880 pixels whose three bytes sum to over 60; the black
  // background alone would give none.
  EXPECT_GT(lit(rest), Width * Height / 20) << "the model shows";
  Object* leg = Object::FindByName("LeftLeg");
  ASSERT_NE(leg, nullptr);
  leg->GetTransform().SetLocalPosition(leg->GetTransform().LocalPosition() + glm::vec3(-1.0f, 0, 0));
  const std::vector<uint8_t> bent = Shot("skinned-lander-leg.png");
  int changed = 0;
  // Counts bytes, not pixels: more than 200 of them means at least 67 pixels differ.
  for (size_t i = 0; i < rest.size(); ++i) changed += rest[i] != bent[i];
  EXPECT_GT(changed, 200) << "the leg moved with its bone";
}

}  // namespace quor::testing::skinning
