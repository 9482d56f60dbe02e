/*
 * Holds the direct reader of model files to the result of going through a parsed JSON document.
 * Every text takes both routes, ModelFile::Read by name and ModelFile::FromJson on the nlohmann
 * document, and the two meshes or the two errors are compared. Handwritten texts cover odd numbers
 * and faults, and then the models in the content folder go through the same comparison. No
 * expected mesh is written down, because the JSON route supplies it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "platform/render/ModelFile.h"
#include "platform/storage/Content.h"

namespace quor::testing {
namespace {

// Compares bytes because == would let 0.0 pass for -0.0 and would never match a NaN. The empty
// case is settled first, since data() of an empty vector may be null and memcmp must not be given
// null.
template <class V>
bool SameBits(const std::vector<V>& a, const std::vector<V>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(V)) == 0);
}

// Reading the file and parsing it as JSON give the same mesh, to the bit, or the same error.
void ExpectSameAsJson(const std::string& name, const std::string& text) {
  SCOPED_TRACE(name + ": " + text.substr(0, 120));
  std::string readError, jsonError;
  auto read = ModelFile::Read(name, readError);
  // The last argument turns exceptions off, so bad text gives a discarded value to test for.
  const auto json = nlohmann::json::parse(text, nullptr, false);
  auto parsed = json.is_discarded() ? nullptr : ModelFile::FromJson(name, json, jsonError);
  // Text that is not JSON leaves FromJson nothing to work on, so only the reader's refusal and its
  // wording are checked.
  if (json.is_discarded()) {
    EXPECT_EQ(read, nullptr);
    EXPECT_NE(readError.find("not valid JSON"), std::string::npos) << readError;
    return;
  }
  // Both routes must succeed or both must fail. After this, testing one pointer is enough for
  // both.
  ASSERT_EQ(read == nullptr, parsed == nullptr) << readError << " / " << jsonError;
  EXPECT_EQ(readError, jsonError);
  if (!read) return;
  EXPECT_TRUE(SameBits(read->Vertices, parsed->Vertices));
  EXPECT_TRUE(SameBits(read->Normals, parsed->Normals));
  EXPECT_TRUE(SameBits(read->Colors, parsed->Colors));
  EXPECT_TRUE(SameBits(read->BoneIndices, parsed->BoneIndices));
  EXPECT_TRUE(SameBits(read->BoneWeights, parsed->BoneWeights));
  EXPECT_TRUE(SameBits(read->BindPoses, parsed->BindPoses));
  EXPECT_EQ(read->Indices, parsed->Indices);
}

class ModelFileReadTest : public ::testing::Test {
 protected:
  // Overlays are shared by the whole process, so one left behind would be read by later tests.
  void TearDown() override { Content::ClearOverlays(); }
};

TEST_F(ModelFileReadTest, ReadingGivesWhatTheJsonGivesForEveryFormOfNumberAndFault) {
  // The numbers probe the edges of conversion: 1e-40 is below the smallest normal float, 3.4e38
  // just under the largest, and 12345678901234567 is above 2^53, where a double no longer holds
  // every integer. The faults range from broken JSON, such as a leading zero or a trailing comma,
  // to valid JSON with wrong counts, types or indices.
  const char* const cases[] = {
      R"({"Vertices": [0, 0, 0, 1, 0, 0, 0, 1, 0], "Indices": [0, 1, 2]})",
      R"({"Vertices":[-0,0.1,-1.5E-3,1e2,2.5e+1,-0.0,3,-4,123456789012],"Indices":[2,1,0]})",
      " \n{ \"Vertices\" : [ 0.30000001 , 1e-40 , 3.4e38 ] ,\r\n\t\"Normals\": [0, 0, 1] }\n ",
      // Short decimals near where a single rounding stops being exact.
      R"({"Vertices": [0.000123456789012345, 123456789012345.6, 1.23456789012345, 9.87654321e22, 1.5e-22, 1.5e-23,
          1e22, 1e23, -0.5, 0.1, 0.7, 2.675, 1E+2, 30e-1, 0.0000000000000000000000001]})",
      R"({"Vertices": [1, 2, 3], "Indices": [0, 0, 1.0]})",
      R"({"Vertices": [1, 2, 3], "Indices": [0, 0, -0]})",
      R"({"Vertices": [1, 2, 3], "Indices": [0, 0, 7]})",
      R"({"Vertices": [1, 2, 3], "Indices": [0, 0]})",
      R"({"Vertices": [0, 0]})",
      R"({"Vertices": [0, 0, "x"]})",
      R"({"Vertices": [0, 0, 0], "Colors": [1, 1, 1, 1, 1, 1, 1, 1]})",
      R"({"Vertices": [0, 0, 0], "BoneIndices": [3, 0, 0, 0], "BoneWeights": [1, 0, 0, 0],
          "BindPoses": [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]})",
      R"({"Vertices": [1, 2, 3], "Name": "kept out", "Extra": {"a": [1]}})",
      R"({"Vertices": [1, 2, 3], "Vertices": [4, 5, 6]})",
      R"({"Vertices": [12345678901234567, 2, 3]})",
      R"({"Vertices": [01, 2, 3]})",
      R"({"Vertices": [1, 2, 3,]})",
      R"({"Vertices": [1, 2, 3])",
      R"([1, 2, 3])",
      R"({})",
  };
  int i = 0;
  for (const char* text : cases) {
    const std::string name = "Case" + std::to_string(i++);
    // Read takes only a name, so the text has to be in place under that model's path first.
    Content::SetOverlay(ModelFile::PathOf(name), text);
    ExpectSameAsJson(name, text);
  }
}

TEST_F(ModelFileReadTest, EveryShippedModelReadsAsItsJson) {
  const std::filesystem::path folder = Content::PathOf("resources/models");
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
  int models = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".json") continue;
    const std::string name = entry.path().stem().string();
    auto text = Content::Read(ModelFile::PathOf(name));
    ASSERT_TRUE(text.has_value()) << name;
    ExpectSameAsJson(name, *text);
    ++models;
  }
  // Without a lower bound, a folder with no models in it would pass with nothing compared.
  EXPECT_GT(models, 10);
}

}  // namespace
}  // namespace quor::testing
