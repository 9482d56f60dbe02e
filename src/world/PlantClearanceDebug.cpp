/*
 * Finds the first plant generator each frame, probes the ground under itself and draws the
 * generator's clearance rays from the hit point, so the lines match what CanPlaceInstance casts.
 * Nothing is drawn without a generator or ground.
 */
#include "world/PlantClearanceDebug.h"

#include "platform/render/DebugLines.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Object.h"
#include "world/PlantGenerator.h"

QUOR_COMPONENT(PlantClearanceDebug);

void PlantClearanceDebug::OnFrame() {
  const PlantGenerator* plants = quor::Object::FindFirst<PlantGenerator>();
  if (!plants) return;
  const auto ground = GroundProbe(GetTransform().Position().x, glm::vec3(0.0f));
  if (!ground) return;
  // A generator whose list is still empty would fall back to the default rays, so those are drawn
  // without changing it.
  const std::vector<PlantGenerator::Clearance> made = plants->Clearances.empty() ? PlantGenerator::MakeClearances()
                                                                                  : std::vector<PlantGenerator::Clearance>{};
  const auto& clearances = plants->Clearances.empty() ? made : plants->Clearances;
  const uint32_t platformOnly = quor::Layers::Mask({"Platform"});
  for (const PlantGenerator::Clearance& c : clearances) {
    const glm::vec3 from = ground->Point + c.Origin;
    const glm::vec4 colour = c.LayerMask == platformOnly ? glm::vec4(0, 0, 1, 1) : glm::vec4(0, 1, 0, 1);
    quor::DebugLines::Add(from, from + glm::normalize(c.Direction) * c.Distance, colour);
  }
}
