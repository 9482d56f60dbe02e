/*
 * Renders the object's camera into an off-screen texture, reads the pixels back and writes them as
 * a PNG. The other component only carries settings to and from data.
 */
#include "flight/StickerCamera.h"

#include <memory>

#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"
#include "platform/storage/Files.h"

QUOR_COMPONENT(StickerCamera);
QUOR_COMPONENT(Screenshooter);

void StickerCamera::Fields(quor::FieldVisitor& f) {
  Component::Fields(f);
  f("filename", filename);
}

bool StickerCamera::TakeScreenshot() {
  quor::Camera* camera = GetComponent<quor::Camera>();
  const int w = quor::Screen::Width(), h = quor::Screen::Height();
  // A screen without area fails here too, under the same message, before a texture of that size is
  // made.
  if (!camera || w <= 0 || h <= 0) {
    quor::Log::Error("Sticker " + filename + ": no camera to take it with");
    return false;
  }
  auto target = std::make_shared<quor::RenderTexture>(w, h, 32);
  const auto previous = camera->TargetTexture;
  camera->TargetTexture = target;
  camera->Render();
  // The camera gets its own target back right after the one render, so later frames go where they
  // went before.
  camera->TargetTexture = previous;
  // ReadPixels is given no source, so the texture has to be the active one while it runs.
  quor::RenderTexture::SetActive(target);
  // Four bytes a pixel, to match the RGBA32 texture they are loaded into.
  const std::vector<uint8_t> rgba = quor::Graphics::ReadPixels({0, 0, w, h}, 4);
  quor::RenderTexture::SetActive(nullptr);
  quor::Texture2D picture(w, h, quor::TextureFormat::RGBA32);
  picture.LoadRawTextureData(rgba);
  const auto png = picture.EncodeToPng();
  quor::Files::CreateDirectories("Stickers");
  if (!quor::Files::WriteAtomic(Path(), png)) {
    quor::Log::Error("Sticker " + filename + ": cannot write " + Path());
    return false;
  }
  return true;
}

void Screenshooter::Fields(quor::FieldVisitor& f) {
  Component::Fields(f);
  f("SuperSize", SuperSize);
  f("Resolutions", Resolutions);
}
