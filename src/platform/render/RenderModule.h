#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/math/Bounds.h"
#include "platform/render/GraphicsDevice.h"

namespace quor {

class Camera;
class Material;
class Renderer;

// The frame's drawing: after every OnLateFrame, each enabled camera in drawing order
// draws the enabled renderers on its layers that lie in its view, then the frame is
// shown. Headless, or without a window, its device is the null one: nothing is drawn
// but visibility and all camera maths still answer.
class RenderModule : public EngineModule {
 public:
  explicit RenderModule(std::unique_ptr<GraphicsDevice> device);
  ~RenderModule() override;

  void Render() override;
  void EndFrame() override;

  // One camera's pass into its target.
  void RenderCamera(Camera& camera);
  GraphicsDevice& Device() { return *device_; }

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
    // Headless, each one's world box (none without a mesh to draw), found by the first camera
    // of a frame's render and shared with the others of the same mask.
    std::vector<Bounds> bounds;
    std::vector<uint8_t> drawable;
    uint64_t boundsRender = 0;
  };

  ViewState ViewOf(const Camera& camera) const;
  LayerList& RenderersFor(uint32_t mask);
  const Material* MaterialOf(Renderer& renderer);

  std::unique_ptr<GraphicsDevice> device_;
  std::shared_ptr<Material> fallback_;
  std::vector<Item> items_;
  std::vector<LayerList> layerLists_;
  // Counts the frame renders; 0 while a camera renders on demand between them.
  uint64_t render_ = 0;
  bool inRender_ = false;
};

}  // namespace quor
