/*
 * Registers the mesh-drawing component and adds its mesh to the fields Renderer visits.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"

namespace quor {

QUOR_COMPONENT(MeshRenderer);

void MeshRenderer::Fields(FieldVisitor& f) {
  Renderer::Fields(f);
  f("Mesh", SharedMesh);
}

}  // namespace quor
