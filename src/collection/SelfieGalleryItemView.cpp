/*
 * Shows one gallery cell in the state the gallery gives it: the texture on Picture, the active box
 * frame and the width of both. The gallery's Load, Unload and LoadRoutine drive these methods, and
 * the cell remembers the texture and box it was last given.
 */
#include "collection/SelfieGalleryItemView.h"

#include "collection/SelfieGalleryResizeItem.h"
#include "collection/SelfieGalleryView.h"
#include "interface/GuiButton.h"
#include "interface/TextSource.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"

QUOR_COMPONENT(SelfieGalleryItemView);

void SelfieGalleryItemView::Fields(quor::FieldVisitor& f) {
  GuiView::Fields(f);
  f("Title", Title);
  f("Picture", Picture);
  f("Content", Content);
  f("Button", Button);
  f("EmptyBox", EmptyBox);
  f("SkippedBox", SkippedBox);
  f("PictureBox", PictureBox);
  f("Gallery", Gallery);
}

// The width follows from the content's own height, so repeated calls do not build up: with a local
// y of 2 and an aspect of 1.5 the local x becomes 3. The boxes take the content's world x as their
// reference.
void SelfieGalleryItemView::UpdateAspect(float aspect) {
  quor::Object* content = Content.Get();
  if (!content) return;
  quor::Transform& t = content->GetTransform();
  const float y = t.LocalScale().y;
  t.SetLocalScale({y * aspect, y, 1.0f});
  const float referenceX = t.Position().x;
  for (auto* box : {EmptyBox.Get(), SkippedBox.Get(), PictureBox.Get()}) {
    if (box) box->UpdateAspect(aspect, referenceX);
  }
}

void SelfieGalleryItemView::ShowTexture(std::shared_ptr<quor::Texture2D> texture) {
  shown_ = std::move(texture);
  if (quor::Renderer* picture = Picture.Get()) picture->GetMaterial()->SetMainTexture(shown_);
}

void SelfieGalleryItemView::ShowBox(Box box) {
  box_ = box;
  const std::pair<SelfieGalleryResizeItem*, Box> boxes[] = {
      {PictureBox.Get(), Box::Picture}, {SkippedBox.Get(), Box::Skipped}, {EmptyBox.Get(), Box::Empty}};
  for (const auto& [item, kind] : boxes) {
    // Box::None matches no entry, so it hides all three.
    if (item) item->GetObject().SetActive(kind == box);
  }
}
