/*
 * Keeps a render texture's sizes in range, tells the device when one is destroyed, and holds the
 * active target weakly, so being active does not keep a texture alive.
 */
#include "platform/render/RenderTexture.h"

#include <algorithm>

#include "platform/render/Graphics.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/app/RunState.h"

namespace quor {
namespace {

struct Target {
  std::weak_ptr<RenderTexture> active;
};

std::weak_ptr<RenderTexture>& ActiveSlot() { return RunState::Get<Target>().active; }

}  // namespace

// A request for 0 x -5 with -1 depth bits becomes 1 x 1 with none.
RenderTexture::RenderTexture(int width, int height, int depthBits)
    : width_(std::max(1, width)), height_(std::max(1, height)), depthBits_(std::max(0, depthBits)) {
  Wrap = WrapMode::Clamp;
}

RenderTexture::~RenderTexture() {
  // A texture may outlive the device.
  if (auto* device = Graphics::Device()) device->Forget(*this);
}

std::shared_ptr<RenderTexture> RenderTexture::Active() { return ActiveSlot().lock(); }
void RenderTexture::SetActive(std::shared_ptr<RenderTexture> texture) { ActiveSlot() = texture; }

}  // namespace quor
