/*
 * Turns the enabled cameras and renderers into device calls. Render starts a new pass, clears the
 * screen and hands each enabled camera to RenderCamera, which culls against the camera's frustum,
 * sorts the survivors in items_ and draws them. On a device that draws no pixels the camera pass
 * only records its planes and mask in views_, and JudgeLate answers visibility questions from that
 * list. Both paths report through Renderer::MarkVisible, which stamps the current pass, so the
 * pass must be started before the first camera of a frame.
 */
#include "platform/render/RenderModule.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/app/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugLines.h"
#include "platform/render/GlDevice.h"
#include "platform/render/Graphics.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/NullDevice.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/scene/Object.h"

namespace quor {
namespace {

// The six planes of a view-projection matrix, pointing inwards.
using Frustum = std::array<glm::vec4, 6>;

// glm stores columns, so m[c][r] is gathered here into rows. A clip position is inside when -w <=
// x <= w, and likewise for y and z, so r3 + r0 and r3 - r0 are the left and right planes. They are
// not normalised: InView needs only the sign.
Frustum FrustumOf(const glm::mat4& m) {
  const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  return {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
}

// Rejects a box only when it lies wholly behind one plane, so a box just outside a corner may
// still pass. With normal (1, 0, 0), w = 1 and an extent of 1, a centre at x = -3 gives -1 and is
// culled, while x = -1.5 gives 0.5 and stays. A NaN box fails no comparison and passes.
bool InView(const Frustum& planes, const Bounds& b) {
  for (const glm::vec4& p : planes) {
    const glm::vec3 n(p);
    // The box's corner farthest along the plane's normal.
    const float reach = glm::dot(glm::abs(n), b.Extents);
    if (glm::dot(n, b.Center) + p.w + reach < 0.0f) return false;
  }
  return true;
}

// Rounds the edges, not the size, so that rectangles sharing an edge leave no gap or overlap: 0 to
// 100.5 becomes 0 to 101, and 100.5 to 201 starts at 101 with a width of 100.
RectInt ToPixels(const Rect& r) {
  const int x0 = static_cast<int>(std::lround(r.X)), y0 = static_cast<int>(std::lround(r.Y));
  const int x1 = static_cast<int>(std::lround(r.X + r.Width)), y1 = static_cast<int>(std::lround(r.Y + r.Height));
  return {x0, y0, x1 - x0, y1 - y0};
}

constexpr int FirstTransparentQueue = 2500;

}  // namespace

// Graphics gets a plain pointer; ownership stays here, so the destructor has to take it back.
RenderModule::RenderModule(std::unique_ptr<GraphicsDevice> device) : device_(std::move(device)) {
  Graphics::SetDevice(device_.get());
}

RenderModule::~RenderModule() {
  // Another device may have been set since, and that one must stay.
  if (Graphics::Device() == device_.get()) Graphics::SetDevice(nullptr);
}

const Material* RenderModule::MaterialOf(Renderer& renderer) {
  if (renderer.SharedMaterial) return renderer.SharedMaterial.get();
  // Without a material a renderer is drawn plain white and lit.
  if (!fallback_) fallback_ = std::make_shared<Material>(Shader::Find("Lit/VertexColor"));
  return fallback_.get();
}

ViewState RenderModule::ViewOf(const Camera& camera) const {
  ViewState v;
  v.ViewProjection = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
  v.CameraPosition = camera.GetTransform().Position();
  v.Time = Time::Elapsed();
  bool haveSun = false;
  // Ambient lights add up, but only the first other light in the enabled order counts. Its
  // direction is negated to point towards the light.
  for (Light* light : Light::AllEnabled()) {
    if (light->Type == LightType::Ambient) {
      v.AmbientColor += light->Radiance();
    } else if (!haveSun) {
      haveSun = true;
      v.LightDirection = -light->GetTransform().Forward();
      v.LightColor = light->Radiance();
    }
  }
  return v;
}

// The reference points into layerLists_, so it holds only until a call with another mask inserts
// or erases an entry.
RenderModule::LayerList& RenderModule::RenderersFor(uint32_t mask) {
  auto it = std::find_if(layerLists_.begin(), layerLists_.end(), [mask](const LayerList& l) { return l.mask == mask; });
  if (it == layerLists_.end()) {
    // Cameras come with a handful of masks; one that has not been seen for long is let go.
    if (layerLists_.size() >= 8) layerLists_.erase(layerLists_.begin());
    it = layerLists_.insert(layerLists_.end(), LayerList{mask});
  }
  LayerList& l = *it;
  const uint64_t renderers = Renderer::EnabledRevision(), layers = Object::LayerChangeStamp();
  // A new entry starts with both stamps at the largest value, which forces the first fill.
  if (l.renderers != renderers || l.layers != layers) {
    l.list.clear();
    for (Renderer* r : Renderer::AllEnabled()) {
      if (mask & (1u << (r->GetObject().Layer() & 31))) l.list.push_back(r);
    }
    l.renderers = renderers;
    l.layers = layers;
  }
  return l;
}

// Repeats the tests of the drawing path for one view. The active and layer checks are needed here
// because the renderer comes from a question or from watched_, not from a list already filtered by
// RenderersFor.
bool RenderModule::Judge(Renderer& renderer, const SeenView& view) {
  if (!renderer.IsActiveAndEnabled() || !(view.mask & (1u << (renderer.GetObject().Layer() & 31)))) return false;
  const Mesh* mesh = renderer.DrawnMesh();
  if (!mesh || mesh->Indices.empty() || !InView(view.planes, renderer.WorldBounds())) return false;
  renderer.MarkVisible();
  return true;
}

// Judges only the views added since the last judgement in this pass: with three views recorded and
// one judged, it starts at index 1. Skipping the earlier ones loses nothing, since a hit there has
// already marked the renderer visible for the pass.
bool RenderModule::JudgeLate(Renderer& renderer) {
  if (device_->DrawsPixels()) return false;  // every camera judged everything it drew
  const bool samePass = renderer.judgedPass_ == Renderer::pass_;
  size_t from = samePass ? renderer.judgedViews_ : 0;
  if (!renderer.watched_) {
    renderer.watched_ = true;
    watched_.emplace_back(&renderer);
  }
  renderer.judgedPass_ = Renderer::pass_;
  renderer.judgedViews_ = views_.size();
  for (; from < views_.size(); ++from) {
    if (Judge(renderer, views_[from])) return true;
  }
  return false;
}

void RenderModule::RenderCamera(Camera& camera) {
  const RectInt pixels = ToPixels(camera.PixelRect());
  if (pixels.Width <= 0 || pixels.Height <= 0) return;
  device_->SetTarget(camera.TargetTexture.get());
  device_->SetViewport(pixels);
  // Depth is cleared for every flag but Nothing, colour for SolidColor alone.
  device_->Clear(camera.ClearFlags == CameraClearFlags::SolidColor, camera.ClearFlags != CameraClearFlags::Nothing,
                 camera.BackgroundColor);

  const ViewState view = ViewOf(camera);
  const Frustum frustum = FrustumOf(view.ViewProjection);
  const glm::vec3 eye = view.CameraPosition, forward = camera.GetTransform().Forward();
  const glm::vec3 right = camera.GetTransform().Right(), up = camera.GetTransform().Up();
  const bool drawsPixels = device_->DrawsPixels();
  items_.clear();
  if (!drawsPixels) {
    // Nothing is sorted or drawn headless: what a camera sees matters only to those who ask,
    // so only the renderers asked about are judged (the rest when first asked).
    views_.push_back({frustum, camera.CullingMask});
    // Empty references go first, because the loop below dereferences each one.
    std::erase_if(watched_, [](const Ref<Renderer>& r) { return !r; });
    for (const Ref<Renderer>& r : watched_) {
      Judge(*r, views_.back());
      r->judgedPass_ = Renderer::pass_;
      r->judgedViews_ = views_.size();
    }
    device_->SetTarget(nullptr);
    return;
  }
  const std::vector<Renderer*>& renderers = RenderersFor(camera.CullingMask).list;
  for (uint32_t i = 0; i < renderers.size(); ++i) {
    Renderer* r = renderers[i];
    // Must come before the mesh and bounds are read, as it may reshape the geometry to face this
    // camera.
    r->PrepareDraw(right, up);
    const Mesh* mesh = r->DrawnMesh();
    if (!mesh || mesh->Indices.empty()) continue;
    const Bounds bounds = r->WorldBounds();
    if (!InView(frustum, bounds)) continue;
    r->MarkVisible();
    const Material* material = MaterialOf(*r);
    if (!material->GetShader()) continue;
    // Depth along the view axis, not the straight distance to the eye. A NaN here would break the
    // ordering std::sort relies on.
    float distance = glm::dot(bounds.Center - eye, forward);
    if (std::isnan(distance)) distance = 0.0f;  // the sort needs an order
    items_.push_back({r, material, material->GetShader()->State().Queue, distance, i});
  }
  // Queues in order; opaque things near to far (less overdraw), see-through things far to near;
  // ties in the enabled order (a stable sort would allocate every pass).
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    const bool farFirst = a.queue >= FirstTransparentQueue;
    // Swapping the sides reverses the order: for distances 5 and 2 in a transparent queue, x is 2
    // and y is 5, so the farther one sorts first.
    const float x = farFirst ? b.distance : a.distance, y = farFirst ? a.distance : b.distance;
    if (x != y) return x < y;
    return a.order < b.order;
  });

  device_->SetView(view);
  for (const Item& item : items_) {
    const std::span<const glm::mat4> bones = item.renderer->SkinMatrices();
    device_->Draw({item.renderer->DrawnMesh(), item.material, item.renderer->PropertyBlock(),
                   item.renderer->DrawMatrix(), bones.data(), static_cast<int>(bones.size())});
  }
  // Debug lines go only to cameras that draw to the screen and include layer 0, after all meshes.
  const bool drawsWorldToScreen = !camera.TargetTexture && (camera.CullingMask & 1u);
  if (drawsWorldToScreen && !DebugLines::Frame().empty()) device_->DrawLines(DebugLines::Frame());
  device_->SetTarget(nullptr);
}

void RenderModule::Render() {
  Renderer::StartFramePass();
  // What no camera covers shows black.
  device_->SetTarget(nullptr);
  device_->SetViewport({0, 0, Screen::Width(), Screen::Height()});
  device_->Clear(true, true, {0.0f, 0.0f, 0.0f, 1.0f});
  // The judgedViews_ counts refer to this list. StartFramePass has already made them stale, so
  // they cannot be applied to the new views.
  views_.clear();
  for (Camera* camera : Camera::AllEnabled()) RenderCamera(*camera);
  device_->Present();
}

// Lines are cleared here and not in RenderCamera, so that every camera of the frame can show them.
void RenderModule::EndFrame() {
  device_->EndFrame();
  DebugLines::Clear();
}

namespace {

// Always yields a module: without a window, or when the GL device cannot be created, it falls back
// to the null device. Only the GL failure is logged.
std::unique_ptr<EngineModule> MakeRenderModule(const EngineConfig& config) {
  Window* window = config.headless ? nullptr : Engine::Current().Module<Window>();
  if (!window) {
    // No window exists to give the screen a size, so the configured one is used.
    if (config.headless) Screen::Set(config.width, config.height, 96.0f);
    return std::make_unique<RenderModule>(std::make_unique<NullDevice>());
  }
  std::string error;
  auto gl = GlDevice::Create(*window, error);
  if (!gl) {
    Log::Error("Cannot draw: " + error);
    return std::make_unique<RenderModule>(std::make_unique<NullDevice>());
  }
  return std::make_unique<RenderModule>(std::move(gl));
}

}  // namespace

QUOR_ENGINE_MODULE(RenderModule, 40, MakeRenderModule);

}  // namespace quor
