#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Ref.h"
#include "world/MeshData.h"
#include "world/TerrainLayer.h"
#include "world/TextureCustomizer.h"

namespace quor {
class CollisionMesh;
class MeshCollider;
class Object;
}

// One layer group of one terrain chunk: a child object "LayerChunk" with a render mesh and
// a separate collider mesh, both filled from the group's stack of layers, and the collider's
// tree built from the latter. The triangles and the tree may be computed on the job thread;
// the meshes are always written, and the tree handed to the collider, on the main thread.
class ChunkLayers {
 public:
  // One layer group of a stack, shared by every chunk made from that stack.
  struct ChunkLayersData {
    std::vector<std::shared_ptr<TerrainLayer>> Layers;
    std::shared_ptr<quor::Material> Material;
    glm::vec3 Offset{0.0f};
    TextureCustomizer::TextureClass TextureClass = TextureCustomizer::TextureClass::FrontPalette;
    float Scale = 1.0f;
    std::string ToSetTag;

    // Jobs queued over these layers and not yet finished. The layers (their height rows and
    // noise) are the worker's while any runs, so the main thread then queues too.
    std::atomic<int> pendingJobs{0};
  };

  // Under the virtual clock the meshes asked for land in the frames after the request, at most
  // this many in one frame, so that no headless frame waits for a whole view's meshing.
  static constexpr int HeadlessMeshesPerFrame = 4;

  explicit ChunkLayers(std::shared_ptr<ChunkLayersData> data);
  ~ChunkLayers();
  ChunkLayers(const ChunkLayers&) = delete;
  ChunkLayers& operator=(const ChunkLayers&) = delete;

  // Makes the child "LayerChunk" under `parent`.
  void Initialize(quor::Object& parent);
  // Meshes the span at once (uploading before it returns) or on the job thread.
  void GenerateTerrain(int from, int width, bool threaded);

  const std::shared_ptr<ChunkLayersData>& Data() const { return data_; }
  // True from a request until its meshes are uploaded.
  bool Generating() const { return generating_; }
  int From() const { return from_; }
  int Width() const { return width_; }
  const std::shared_ptr<quor::Mesh>& RenderMesh() const { return mesh_; }
  const std::shared_ptr<quor::Mesh>& ColliderMesh() const { return colliderMesh_; }
  quor::Object* LayerObject() const { return layerObject_.Get(); }

 private:
  // Everything a job writes: it lives until both the chunk and the job are done with it.
  struct Buffers {
    MeshData meshData;
    MeshData colliderMeshData;
    std::shared_ptr<const quor::CollisionMesh> colliderTree;
    std::atomic<bool> ready{false};
  };

  // The job body: meshes every layer into the buffers, builds the collider's tree for an
  // object of lossy scale `colliderScale` (none without a collider) and sets `ready` last,
  // whatever happens.
  static void GenerateThread(Buffers& buffers, ChunkLayersData& data, int from, int width,
                             std::optional<glm::vec3> colliderScale);
  std::optional<glm::vec3> ColliderScale() const;
  // Uploads once the job is done; under the virtual clock in frame `landing`, not before.
  quor::Routine WaitAndUpload(std::weak_ptr<const bool> alive, int64_t landing);
  void Upload();

  // Expires with this group; a routine waiting for a job tests it before touching the group.
  std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
  std::shared_ptr<ChunkLayersData> data_;
  std::shared_ptr<Buffers> buffers_;
  std::shared_ptr<quor::Mesh> mesh_;
  std::shared_ptr<quor::Mesh> colliderMesh_;
  quor::Ref<quor::Object> layerObject_;
  quor::Ref<quor::MeshCollider> collider_;
  int from_ = 0;
  int width_ = 0;
  bool generating_ = false;
};
