#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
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
  };

  ViewState ViewOf(const Camera& camera) const;
  const Material* MaterialOf(Renderer& renderer);

  std::unique_ptr<GraphicsDevice> device_;
  std::shared_ptr<Material> fallback_;
  std::vector<Item> items_;
};

}  // namespace quor
