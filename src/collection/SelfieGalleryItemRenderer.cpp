/*
 * Turns a renderer's per-frame visibility into Load and Unload calls on the gallery. OnBegin finds
 * the cell and the renderer, OnFrame and OnDisable feed Report, and Report passes changes on
 * through the cell's Gallery reference.
 */
#include "collection/SelfieGalleryItemRenderer.h"

#include "collection/SelfieGalleryItemView.h"
#include "collection/SelfieGalleryView.h"
#include "platform/render/Renderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Object.h"

QUOR_COMPONENT(SelfieGalleryItemRenderer);

void SelfieGalleryItemRenderer::OnBegin() {
  itemView.Reset(GetObject().GetComponentInParent<SelfieGalleryItemView>(true));
  renderer_.Reset(GetComponent<quor::Renderer>());
}

void SelfieGalleryItemRenderer::OnFrame() {
  const quor::Renderer* r = renderer_.Get();
  Report(r && r->IsActiveAndEnabled() && r->IsVisible());
  GuiView::OnFrame();
}

void SelfieGalleryItemRenderer::OnDisable() { Report(false); }

void SelfieGalleryItemRenderer::Report(bool visible) {
  // Without this check a cell in view would ask the gallery to load on each frame.
  if (visible == reported_) return;
  reported_ = visible;
  SelfieGalleryItemView* item = itemView.Get();
  SelfieGalleryView* gallery = item ? item->Gallery.Get() : nullptr;
  if (!gallery) return;
  if (visible) {
    gallery->Load(*item);
  } else {
    gallery->Unload(*item);
  }
}
