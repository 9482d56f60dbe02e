#include "world/ChunkLayers.h"

#include <thread>

#include <exception>

#include "core/Jobs.h"
#include "platform/engine/Engine.h"
#include "platform/app/Log.h"
#include "platform/app/RunState.h"
#include "platform/app/Time.h"
#include "platform/physics/CollisionMesh.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Object.h"
#include "world/Floor.h"

namespace {

bool VirtualClock() { return quor::Engine::Exists() && quor::Engine::Current().Config().virtualClock; }

// The frame the latest mesh asked for lands in, and how many land in it.
struct Landings {
  int64_t frame = 0;
  int count = 0;
};

// The first frame after this one with room for one more mesh, in the order they are asked for.
int64_t LandingFrame() {
  Landings& l = quor::RunState::Get<Landings>();
  const int64_t next = quor::Time::FrameCount() + 1;
  if (l.frame < next) l = {next, 0};
  if (l.count == ChunkLayers::HeadlessMeshesPerFrame) l = {l.frame + 1, 0};
  ++l.count;
  return l.frame;
}

}  // namespace

ChunkLayers::ChunkLayers(std::shared_ptr<ChunkLayersData> data)
    : data_(std::move(data)),
      buffers_(std::make_shared<Buffers>()),
      mesh_(std::make_shared<quor::Mesh>()),
      colliderMesh_(std::make_shared<quor::Mesh>()) {}

ChunkLayers::~ChunkLayers() = default;

void ChunkLayers::Initialize(quor::Object& parent) {
  quor::Object* layer = quor::Object::Create("LayerChunk", &parent.GetTransform());
  // Its components wake once they are all set up.
  layer->SetActive(false);
  layer->GetTransform().SetLocalPosition(data_->Offset);
  layer->GetTransform().SetLocalScale(glm::vec3(data_->Scale));
  layer->SetLayer(quor::Layers::NameToLayer("Terrain"));
  if (!data_->ToSetTag.empty()) layer->SetTag(data_->ToSetTag);
  layer->AddComponent<Floor>();

  auto* renderer = layer->AddComponent<quor::MeshRenderer>();
  renderer->SharedMesh = mesh_;
  renderer->SharedMaterial = data_->Material;
  if (data_->Material) {
    using Class = TextureCustomizer::TextureClass;
    // The back terrain reads its own region of the shared palette.
    if (data_->TextureClass == Class::BackPalette) data_->Material->SetTextureOffset("_MainTex", {501.0f / 512.0f, 293.0f / 512.0f});
    // The meshes carry positions and triangles only.
    renderer->GetMaterial()->EnableKeyword("NO_UVS");
    auto* look = layer->AddComponent<TextureCustomizer>();
    look->Textures = {{data_->TextureClass, "_MainTex"},
                      {Class::SkyGradient, "_FogDepthTexture"},
                      {data_->TextureClass != Class::FrontPalette ? Class::RampBack : Class::RampGame, "_LightRamp"}};
  }

  // A kinematic body: floating-origin shifts move the collider without rebuilding it.
  auto* body = layer->AddComponent<quor::RigidBody>();
  body->SetIsKinematic(true);
  body->SetUseGravity(false);
  collider_.Reset(layer->AddComponent<quor::MeshCollider>());
  layerObject_.Reset(layer);
  layer->SetActive(true);
}

void ChunkLayers::GenerateTerrain(int from, int width, bool threaded) {
  if (generating_) {
    // The worker owns the buffers until it is done; the new request is dropped.
    quor::Log::Warning("in use");
    return;
  }
  generating_ = true;
  from_ = from;
  width_ = width;
  buffers_->meshData.Clear();
  buffers_->colliderMeshData.Clear();

  if (!threaded && data_->pendingJobs.load(std::memory_order_acquire) > 0) threaded = true;
  if (threaded && !Jobs::HasInstance()) {
    quor::Log::Error("There is no Jobs to mesh terrain on; meshing on the main thread");
    threaded = false;
  }
  const std::optional<glm::vec3> colliderScale = ColliderScale();
  if (!threaded) {
    GenerateThread(*buffers_, *data_, from_, width_, colliderScale);
    Upload();
    return;
  }

  buffers_->ready.store(false, std::memory_order_relaxed);
  data_->pendingJobs.fetch_add(1, std::memory_order_acq_rel);
  Jobs& jobs = Jobs::Instance();
  jobs.AddJob([buffers = buffers_, data = data_, from, width, colliderScale] {
    GenerateThread(*buffers, *data, from, width, colliderScale);
    data->pendingJobs.fetch_sub(1, std::memory_order_acq_rel);
  });
  jobs.StartRoutine(WaitAndUpload(alive_, LandingFrame()));
}

std::optional<glm::vec3> ChunkLayers::ColliderScale() const {
  if (!collider_) return std::nullopt;
  return collider_->GetTransform().LossyScale();
}

void ChunkLayers::GenerateThread(Buffers& buffers, ChunkLayersData& data, int from, int width,
                                 std::optional<glm::vec3> colliderScale) {
  buffers.ready.store(false, std::memory_order_relaxed);
  buffers.colliderTree.reset();
  buffers.meshData.Reserve();
  buffers.colliderMeshData.Reserve();
  try {
    for (auto& layer : data.Layers) layer->GenerateMesh(&buffers.meshData, &buffers.colliderMeshData, from, width + 1);
    buffers.meshData.MergeVertices();
    if (colliderScale) {
      const MeshData& collider = buffers.colliderMeshData;
      buffers.colliderTree = std::make_shared<quor::CollisionMesh>(collider.vertices, collider.indices, *colliderScale);
    }
  } catch (const std::exception& e) {
    quor::Log::Exception(std::string("Terrain meshing failed: ") + e.what());
    buffers.meshData.Clear();
    buffers.colliderMeshData.Clear();
    buffers.colliderTree.reset();
  }
  buffers.ready.store(true, std::memory_order_release);
}

quor::Routine ChunkLayers::WaitAndUpload(std::weak_ptr<const bool> alive, int64_t landing) {
  // When the chunk goes first, the job finishes on buffers that only it still holds.
  if (VirtualClock()) {
    // Under the virtual clock the mesh lands in the frame chosen at the request, however fast
    // the worker is, so that a headless run repeats exactly.
    do {
      co_await quor::NextFrame();
    } while (!alive.expired() && quor::Time::FrameCount() < landing);
    while (!alive.expired() && !buffers_->ready.load(std::memory_order_acquire) && Jobs::HasInstance() &&
           Jobs::Instance().WorkerRunning()) {
      std::this_thread::yield();
    }
  }
  while (!alive.expired() && !buffers_->ready.load(std::memory_order_acquire)) co_await quor::NextFrame();
  if (!alive.expired()) Upload();
}

void ChunkLayers::Upload() {
  const MeshData& render = buffers_->meshData;
  mesh_->Clear();
  mesh_->Vertices = render.vertices;
  mesh_->Indices.assign(render.indices.begin(), render.indices.end());
  mesh_->RecalculateNormals();
  mesh_->RecalculateBounds();
  mesh_->MarkChanged();

  const MeshData& collider = buffers_->colliderMeshData;
  colliderMesh_->Clear();
  colliderMesh_->Vertices = collider.vertices;
  colliderMesh_->Indices.assign(collider.indices.begin(), collider.indices.end());
  colliderMesh_->RecalculateBounds();
  colliderMesh_->MarkChanged();
  if (collider_) collider_->SetTree(std::move(buffers_->colliderTree));
  generating_ = false;
}
