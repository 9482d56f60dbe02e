#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/GraphicsDevice.h"
#include "platform/render/Shader.h"

namespace quor {

class Texture2D;
class Window;

// The OpenGL 3.3 core backend, drawing with the window's context. Meshes and textures
// are uploaded when their version changes and let go of once unused for a while; render
// textures keep their GPU copy until they are destroyed. Offscreen, the screen is a
// buffer of our own, so it can be read back whether or not the window is shown.
class GlDevice : public GraphicsDevice {
 public:
  // None, with the reason in error, when the context lacks OpenGL 3.3.
  static std::unique_ptr<GlDevice> Create(Window& window, std::string& error);
  ~GlDevice() override;

  bool DrawsPixels() const override { return true; }
  void SetTarget(RenderTexture* target) override;
  void SetViewport(const RectInt& pixels) override;
  void Clear(bool color, bool depth, const glm::vec4& clearColor) override;
  void SetView(const ViewState& view) override;
  void Draw(const DrawItem& item) override;
  void DrawLines(const std::vector<DebugLine>& lines) override;
  std::vector<uint8_t> ReadPixels(RenderTexture* source, const RectInt& rect, int channels) override;
  void Blit(const Texture& source, RenderTexture& target) override;
  void Present() override;
  void Forget(const RenderTexture& texture) override;
  void EndFrame() override;

 private:
  struct MeshEntry {
    unsigned vao = 0, vbo = 0, ebo = 0;
    int count = 0;
    uint64_t version = 0;
    uint64_t lastUsed = 0;
  };
  struct TextureEntry {
    unsigned texture = 0;
    uint64_t version = 0;
    uint64_t rows = 0;  // the last row change sent
    uint64_t lastUsed = 0;
    int filter = -1, wrap = -1;
  };
  struct TargetEntry {
    unsigned framebuffer = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    int filter = -1, wrap = -1;
  };
  struct Uniforms {
    int objectToWorld = -1, normalToWorld = -1, viewProjection = -1, cameraPosition = -1;
    int lightDirection = -1, lightColor = -1, ambientColor = -1, time = -1;
    int bones = -1, boneCount = -1;
  };
  struct Program {
    unsigned id = 0;
    bool failed = false;
    Uniforms builtins;
    std::vector<int> properties;  // a location for each shader property, in order
    uint64_t viewSerial = 0;      // the view whose values it holds
  };

  explicit GlDevice(Window& window);
  Program& ProgramFor(const Material& material);
  Program Compile(const Shader& shader, const std::string& keywords);
  MeshEntry* MeshFor(const Mesh& mesh);
  // Binds to the active unit; the fallback ("white" or "black") stands in for none.
  void BindTexture(const Texture* texture, const std::string& fallback);
  TargetEntry& TargetFor(const RenderTexture& texture);
  TargetEntry MakeTarget(int width, int height, int depthBits);
  void FreeTarget(TargetEntry& t);
  unsigned ScreenFramebuffer();
  void ApplyState(const RenderState& state, bool mirrored);
  void SetProperties(const Program& program, const Shader& shader, const Material& material,
                     const MaterialProperties* block);

  Window& window_;
  std::map<std::pair<uint64_t, std::string>, Program> programs_;
  std::unordered_map<uint64_t, MeshEntry> meshes_;
  std::unordered_map<uint64_t, TextureEntry> textures_;
  std::unordered_map<uint64_t, TargetEntry> targets_;
  TargetEntry screen_;  // offscreen only
  unsigned white_ = 0, black_ = 0;
  unsigned blitProgram_ = 0, emptyVao_ = 0;
  int blitSource_ = -1;
  unsigned lineProgram_ = 0, lineVao_ = 0, lineVbo_ = 0;
  int lineViewProjection_ = -1;
  ViewState view_;
  uint64_t viewSerial_ = 0;
  uint64_t frame_ = 1;
  bool stateKnown_ = false;
  RenderState state_;
  bool mirrored_ = false;
};

}  // namespace quor
