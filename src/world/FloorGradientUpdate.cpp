/*
 * Casts a ray from the origin to the terrain on physics steps and passes the hit point to the
 * material. Work is skipped while the renderer is unseen, the origin's x is unchanged or the
 * terrain is not ready.
 */
#include "world/FloorGradientUpdate.h"

#include "platform/physics/Physics.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Object.h"
#include "world/WorldGenerator.h"

QUOR_COMPONENT(FloorGradientUpdate);

void FloorGradientUpdate::Fields(quor::FieldVisitor& f) {
  Component::Fields(f);
  f("Direction", Direction);
  f("Origin", Origin);
  f("Renderer", Renderer);
}

void FloorGradientUpdate::OnPhysicsStep() {
  if (!Renderer) Renderer.Reset(GetComponent<quor::Renderer>());
  if (!Renderer || !Renderer->IsVisible()) return;
  const quor::Object& origin = Origin ? *Origin : GetObject();
  const glm::vec3 from = origin.GetTransform().Position();
  if (from.x == lastOriginX_) return;
  // While the terrain is being built the next step tries again.
  if (!WorldGenerator::HasInstance() || !WorldGenerator::Instance().TerrainReady(from.x)) return;
  // Kept when no terrain lies within 50 units along the ray: height 0 at the origin's x.
  glm::vec3 reference(from.x, 0.0f, 0.0f);
  quor::RaycastHit hit;
  if (quor::Physics::Raycast(from, Direction, hit, 50.0f, quor::Layers::Mask({"Terrain"}))) reference = hit.Point;
  // Stored only past the terrain check, otherwise the retry would stop at the x comparison.
  lastOriginX_ = from.x;
  if (reference == lastReference_) return;
  lastReference_ = reference;
  if (auto material = Renderer->GetMaterial()) material->SetVector("_FloorReference", glm::vec4(reference, 0.0f));
}
