#include <gtest/gtest.h>

#include "collection/MaterialBackup.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "support/EngineTest.h"

namespace quor::testing::roster {

class MaterialBackupTest : public EngineTest {
 protected:
  // Makes a new Material on each call, so comparing pointers is enough to tell whose material a
  // renderer has.
  static std::shared_ptr<Material> AMaterial() {
    std::string error;
    return std::make_shared<Material>(Shader::Parse("Unlit/Color", "#pragma property _Color color 1 1 1 1\n", error));
  }
  // A null parent makes a root. The renderer belongs to the object created for it, and the pointer
  // returned does not own it.
  MeshRenderer* Renderer(Object* parent, const std::string& name) {
    auto* r = Object::Create(name, parent ? &parent->GetTransform() : nullptr)->AddComponent<MeshRenderer>();
    r->SharedMaterial = AMaterial();
    return r;
  }
};

TEST_F(MaterialBackupTest, RestoringPutsBackWhatEachBackedUpRendererHadAtItsLastBackup) {
  MeshRenderer* root = Renderer(nullptr, "Model");
  MeshRenderer* hidden = Renderer(&root->GetObject(), "Hidden");
  MeshRenderer* untouched = Renderer(&root->GetObject(), "Untouched");
  // The restore has to reach objects that are switched off as well.
  hidden->GetObject().SetActive(false);
  const auto rootOwn = root->SharedMaterial, hiddenOwn = hidden->SharedMaterial, untouchedOwn = untouched->SharedMaterial;
  const auto standIn = AMaterial();

  MaterialBackup::Backup(*root);
  MaterialBackup::Backup(*hidden);
  MaterialBackup::Backup(*hidden);  // a second backup overwrites, and adds no second component
  EXPECT_EQ(hidden->GetObject().GetComponents<MaterialBackup>().size(), 1u);
  for (MeshRenderer* r : {root, hidden, untouched}) r->SharedMaterial = standIn;

  MaterialBackup::RestoreAll(root->GetObject());
  EXPECT_EQ(root->SharedMaterial, rootOwn);
  EXPECT_EQ(hidden->SharedMaterial, hiddenOwn);
  EXPECT_EQ(untouched->SharedMaterial, standIn) << "never backed up";
  EXPECT_NE(untouchedOwn, standIn);
  EXPECT_NE(root->GetObject().GetComponent<MaterialBackup>(), nullptr) << "the backup stays";
}

}  // namespace quor::testing::roster
