#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/math/Bounds.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/scene/Ref.h"

namespace quor {

class Camera;
class Material;
class Renderer;

// The frame's drawing: after every OnLateFrame, each enabled camera in drawing order
// draws the enabled renderers on its layers that lie in its view, then the frame is
// shown. Headless, or without a window, its device is the null one: nothing is drawn
// but visibility and all camera maths still answer. Headless, a renderer is judged only
// once somebody asks whether it was seen: at the first question against the views of the
// pass, then at each camera's pass.
class RenderModule : public EngineModule {
 public:
  explicit RenderModule(std::unique_ptr<GraphicsDevice> device);
  ~RenderModule() override;

  void Render() override;
  void EndFrame() override;

  // One camera's pass into its target.
  void RenderCamera(Camera& camera);
  GraphicsDevice& Device() { return *device_; }
  // Headless: whether a camera of this pass saw a renderer it did not judge, which it
  // judges from then on.
  bool JudgeLate(Renderer& renderer);

 private:
  struct Item {
    Renderer* renderer;
    const Material* material;
    int queue;
    float distance;  // along the camera's forward axis
    uint32_t order;  // in the enabled list: ties keep it
  };
  // The enabled renderers on the layers of one culling mask, in the enabled list's order:
  // made again only when renderers come and go or an object changes layer.
  struct LayerList {
    uint32_t mask = 0;
    uint64_t renderers = ~uint64_t{0};
    uint64_t layers = ~uint64_t{0};
    std::vector<Renderer*> list;
  };
  // What one camera of a headless pass saw: its planes and its layers.
  struct SeenView {
    std::array<glm::vec4, 6> planes;
    uint32_t mask;
  };

  ViewState ViewOf(const Camera& camera) const;
  // Headless: whether one view saw a renderer, marked visible if so.
  static bool Judge(Renderer& renderer, const SeenView& view);
  LayerList& RenderersFor(uint32_t mask);
  const Material* MaterialOf(Renderer& renderer);

  std::unique_ptr<GraphicsDevice> device_;
  std::shared_ptr<Material> fallback_;
  std::vector<Item> items_;
  std::vector<LayerList> layerLists_;
  // Headless: the views of this pass, and the renderers somebody asked about.
  std::vector<SeenView> views_;
  std::vector<Ref<Renderer>> watched_;
};

}  // namespace quor
