#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/math/Rect.h"

#include "platform/render/DebugLines.h"

namespace quor {

class Material;
class MaterialProperties;
class Mesh;
class RenderTexture;
class Texture;

// What every shader of one camera's pass sees besides its material.
struct ViewState {
  glm::mat4 ViewProjection{1.0f};
  glm::vec3 CameraPosition{0.0f};
  glm::vec3 LightDirection{0.0f, 0.0f, -1.0f};  // towards the light
  glm::vec4 LightColor{0.0f};                   // zero without a directional light
  glm::vec4 AmbientColor{0.0f};
  float Time = 0.0f;
};

struct DrawItem {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  const MaterialProperties* block = nullptr;  // a renderer's overrides, or none
  glm::mat4 objectToWorld{1.0f};
  // A skinned mesh's bone matrices (mesh space to world, through the bind poses), or none.
  const glm::mat4* bones = nullptr;
  int boneCount = 0;
};

// The backend that turns a frame's passes into pixels: OpenGL, or null (nothing drawn).
class GraphicsDevice {
 public:
  virtual ~GraphicsDevice() = default;
  // False for the null device.
  virtual bool DrawsPixels() const = 0;
  // Where the following clears and draws go: a render texture, or the screen.
  virtual void SetTarget(RenderTexture* target) = 0;
  virtual void SetViewport(const RectInt& pixels) = 0;
  // Clears inside the viewport.
  virtual void Clear(bool color, bool depth, const glm::vec4& clearColor) = 0;
  virtual void SetView(const ViewState& view) = 0;
  virtual void Draw(const DrawItem& item) = 0;
  // Developer lines in world space, seen through the current view, over what is drawn.
  virtual void DrawLines(const std::vector<DebugLine>& /*lines*/) {}
  // A rectangle of a target (the screen when none): rows from the bottom up, 3 or 4 channels.
  // A window's screen holds nothing readable once its frame is shown; offscreen it keeps the last frame.
  virtual std::vector<uint8_t> ReadPixels(RenderTexture* source, const RectInt& rect, int channels) = 0;
  // The whole source, scaled to the whole target.
  virtual void Blit(const Texture& source, RenderTexture& target) = 0;
  // Shows the finished frame (swaps the window's buffers).
  virtual void Present() = 0;
  // A render texture is going away: free what holds its pixels.
  virtual void Forget(const RenderTexture& texture) = 0;
  virtual void EndFrame() {}
};

}  // namespace quor
