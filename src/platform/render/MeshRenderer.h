#pragma once

#include <memory>

#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace quor {

// Draws a mesh with its object's transform. Data names the mesh ("Box", "Sphere", ...)
// and the material: {"type": "quor.MeshRenderer", "Mesh": "Box", "Material": "LandscapeGreen"}.
// Code that builds meshes (terrain) sets SharedMesh and calls Mesh::MarkChanged after
// each rebuild.
class MeshRenderer : public Renderer {
 public:
  std::shared_ptr<Mesh> SharedMesh;

  void Fields(FieldVisitor& f) override;
  const Mesh* DrawnMesh() const override { return SharedMesh.get(); }
};

}  // namespace quor
