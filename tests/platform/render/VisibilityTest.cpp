/*
 * Checks which renderers count as seen after a frame, by placing unit boxes around a camera and
 * asking IsVisible. The fixture puts the camera at z = -10, looking towards positive z. Visibility
 * is settled when a frame runs or a camera renders, so the tests change something, run a frame and
 * then ask. They cover the view's shape, layers and masks, disabled parts, edited meshes, moved
 * parents and two cameras at once.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/scene/Layers.h"
#include "support/EngineTest.h"

namespace quor::testing {
namespace {

// Headless, the renderer still decides what each camera sees.
class VisibilityTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Object* eye = Object::Create("Camera");
    eye->GetTransform().SetPosition({0, 0, -10});
    camera = eye->AddComponent<Camera>();
  }

  // Gives the box a mesh of its own, so a test can edit the vertices without touching another box.
  MeshRenderer* Box(const glm::vec3& position) {
    Object* o = Object::Create("Box");
    o->GetTransform().SetPosition(position);
    auto* r = o->AddComponent<MeshRenderer>();
    r->SharedMesh = std::make_shared<Mesh>(Primitives::Box());
    return r;
  }

  Camera* camera = nullptr;
};

TEST_F(VisibilityTest, RenderersInsideTheViewAreSeen) {
  struct Case {
    const char* name;
    glm::vec3 position;
    bool seen;
  };
  // The view opens 30 degrees upwards: 10 * tan(30) = 5.77 at the box's centre and 6.06 at its far
  // face, 10.5 away. At 6.2 the box's lower side is at 5.7, inside; at 7 it is at 6.5, outside
  // even at the far face.
  const Case cases[] = {
      {"ahead", {0, 0, 0}, true},
      {"at the edge", {0, 6.2f, 0}, true},  // the view reaches 5.77 up at that depth; the box's half height takes it in
      {"above the view", {0, 7, 0}, false},
      {"behind", {0, 0, -20}, false},
      {"beyond the far plane", {0, 0, 1000}, false},
      {"in the near plane", {0, 0, -9.5f}, true},
  };
  // The boxes share one frame. The one in the near plane stands right before the one ahead, which
  // still counts as seen: being covered does not matter.
  std::vector<MeshRenderer*> boxes;
  for (auto& c : cases) boxes.push_back(Box(c.position));
  Frames(1);
  for (size_t i = 0; i < boxes.size(); ++i) EXPECT_EQ(boxes[i]->IsVisible(), cases[i].seen) << cases[i].name;
}

TEST_F(VisibilityTest, LayersDisabledRenderersAndCamerasHideThem) {
  MeshRenderer* box = Box({0, 0, 0});
  Frames(1);
  EXPECT_TRUE(box->IsVisible());

  box->GetObject().SetLayer(Layers::NameToLayer("UI"));
  camera->CullingMask = Layers::Mask({"Default"});
  Frames(1);
  EXPECT_FALSE(box->IsVisible());

  // The box stays on the UI layer; opening the mask again leaves the disabled renderer as the one
  // reason to be hidden.
  camera->CullingMask = Layers::Everything;
  box->SetEnabled(false);
  Frames(1);
  EXPECT_FALSE(box->IsVisible());

  box->SetEnabled(true);
  camera->SetEnabled(false);
  Frames(1);
  EXPECT_FALSE(box->IsVisible());
  // A camera rendered on demand counts until the next frame's render.
  camera->Render();
  EXPECT_TRUE(box->IsVisible());
  Frames(1);
  EXPECT_FALSE(box->IsVisible());
}

TEST_F(VisibilityTest, WorldBoundsFollowTheTransform) {
  MeshRenderer* box = Box({1, 2, 3});
  box->GetTransform().SetLocalScale({2, 4, 1});
  box->GetTransform().SetEulerAngles({0, 0, 90});
  const Bounds b = box->WorldBounds();
  EXPECT_NEAR(b.Center.x, 1, 1e-5f);
  EXPECT_NEAR(b.Center.z, 3, 1e-5f);
  // The unit box is scaled to 2 by 4 by 1, and the quarter turn about z swaps the first two sizes.
  // Its centre does not move because the box is built around its origin.
  EXPECT_NEAR(b.Size().x, 4, 1e-5f);
  EXPECT_NEAR(b.Size().y, 2, 1e-5f);
  EXPECT_NEAR(b.Size().z, 1, 1e-5f);
}

TEST_F(VisibilityTest, AMeshRebuiltInPlaceIsSeenWhereItNowIs) {
  MeshRenderer* box = Box({0, 0, 0});
  Mesh& mesh = *box->SharedMesh;
  for (auto& v : mesh.Vertices) v += glm::vec3(0, 50, 0);
  // The vertices were written directly, so the bounds must be computed again before the mesh is
  // marked as changed.
  mesh.RecalculateBounds();
  mesh.MarkChanged();
  Frames(1);
  EXPECT_FALSE(box->IsVisible());
}

TEST_F(VisibilityTest, WhatChangesBetweenFramesIsSeenAnew) {
  struct Case {
    const char* name;
    std::function<void(MeshRenderer&)> change;
    bool seen;
  };
  const Case cases[] = {
      {"nothing changes", [](MeshRenderer&) {}, true},
      {"its parent moves it out of view",
       [](MeshRenderer& r) { r.GetTransform().Parent()->SetPosition({0, 50, 0}); }, false},
      {"it goes to a layer the camera leaves out",
       [](MeshRenderer& r) { r.GetObject().SetLayer(Layers::NameToLayer("UI")); }, false},
      {"its mesh is another, far off", [](MeshRenderer& r) {
         auto far = std::make_shared<Mesh>(Primitives::Box());
         for (auto& v : far->Vertices) v += glm::vec3(0, 50, 0);
         far->RecalculateBounds();
         r.SharedMesh = far;
       }, false},
  };
  camera->CullingMask = Layers::Mask({"Default"});
  for (const Case& c : cases) {
    Object* holder = Object::Create("Holder");
    MeshRenderer* box = Box({0, 0, 0});
    box->GetTransform().SetParent(&holder->GetTransform());
    // The box must be seen once before the change, so that an answer kept from this frame would
    // show up as a failure in the next.
    Frames(1);
    ASSERT_TRUE(box->IsVisible()) << c.name;
    c.change(*box);
    Frames(1);
    EXPECT_EQ(box->IsVisible(), c.seen) << c.name;
    // The box hangs under the holder, so removing the holder clears the case's objects before the
    // next one builds its own.
    Object::Destroy(holder);
    Frames(1);
  }
}

TEST_F(VisibilityTest, TwoCamerasOfOneMaskSeeEachItsOwnView) {
  Object* other = Object::Create("Other");
  // Far enough to the side that the two views do not meet at the boxes: the one at x = 50 is in
  // neither. Being in one camera's view is enough to count as seen.
  other->GetTransform().SetPosition({100, 0, -10});
  other->AddComponent<Camera>();
  MeshRenderer* here = Box({0, 0, 0});
  MeshRenderer* there = Box({100, 0, 0});
  MeshRenderer* neither = Box({50, 0, 0});
  Frames(1);
  EXPECT_TRUE(here->IsVisible());
  EXPECT_TRUE(there->IsVisible());
  EXPECT_FALSE(neither->IsVisible());
  // The boxes trade roles: one enters the second camera's view and the other leaves the first's,
  // so both answers have to change.
  neither->GetTransform().SetPosition({100, 1, 0});
  here->GetTransform().SetPosition({-50, 0, 0});
  Frames(1);
  EXPECT_TRUE(neither->IsVisible());
  EXPECT_FALSE(here->IsVisible());
}

}  // namespace
}  // namespace quor::testing
