/*
 * Assembles a chunk object on the Terrain layer and hangs the stack's layer groups under it.
 * Meshing starts later, when the owner calls GenerateTerrain on the chunk and sets its index.
 */
#include "world/BaseTerrainChunk.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Object.h"
#include "world/Floor.h"

QUOR_COMPONENT(BaseTerrainChunk);

BaseTerrainChunk* BaseTerrainChunk::Create(quor::Transform& parent, TerrainGenerator& stack) {
  quor::Object* object = quor::Object::Create("Chunk", &parent);
  object->SetLayer(quor::Layers::NameToLayer("Terrain"));
  object->AddComponent<Floor>();
  auto* chunk = object->AddComponent<BaseTerrainChunk>();
  chunk->Chunk = stack.GetChunk();
  chunk->Chunk->Initialize(*object);
  return chunk;
}
