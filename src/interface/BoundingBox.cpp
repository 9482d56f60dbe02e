/*
 * Computes the part of the screen that the GUI may use, then scales and moves the parent view so
 * that its design box fits there. Apply remembers the screen size it worked for, and the frame
 * step applies again when that size differs. The placement itself is handed to the Gui, because it
 * needs the GUI camera.
 */
#include "interface/BoundingBox.h"

#include "core/Util.h"
#include "interface/Gui.h"
#include "interface/GuiView.h"
#include "platform/app/Application.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"

QUOR_COMPONENT(BoundingBox);

void BoundingBox::Fields(quor::FieldVisitor& f) {
  BaseComponent::Fields(f);
  f("DisableAlignment", DisableAlignment);
  f("Alignment", Alignment);
}

void BoundingBox::OnBegin() {
  Apply();
}

void BoundingBox::OnFrame() {
  if (quor::Screen::Width() != width_ || quor::Screen::Height() != height_) Apply();
}

void BoundingBox::UpdateBounds() {
  const quor::Transform& t = GetTransform();
  bounds_ = quor::Bounds(t.Position(), glm::vec3(t.LocalScale().x, t.LocalScale().y, 0.0f));
}

void BoundingBox::Apply() {
  // Recorded even when alignment is disabled; otherwise the frame step would see a changed size
  // and apply again on every frame.
  width_ = quor::Screen::Width();
  height_ = quor::Screen::Height();
  UpdateBounds();
  if (DisableAlignment) return;
  Gui::RunOnInstance(*this, [this] { Place(); });
}

BoundingBox::SafeArea BoundingBox::SafeAreaOf(glm::vec3 cameraPosition, float aspect, float orthographicSize, bool tv,
                                              bool landscape) {
  SafeArea area;
  area.ratio = aspect < 1.0f ? 1.0f / aspect : aspect;
  area.center = cameraPosition;
  area.size = glm::vec2(area.ratio * 2.0f * orthographicSize, 2.0f * orthographicSize);
  if (tv) area.size *= 0.9f;
  // Room for a notch, on every phone: the check has always answered yes.
  if (Util::IsIPhoneX() && landscape) {
    // The two sides shrink by different shares, so the ratio must be taken again: 17.78 by 10
    // becomes 17.07 by 9.8, and 1.78 becomes 1.74. The TV cut above shrinks both alike and leaves
    // it unchanged.
    area.size -= glm::vec2(area.size.x * 0.04f, area.size.y * 0.02f);
    area.ratio = area.size.x / area.size.y;
  }
  return area;
}

void BoundingBox::Place() {
  quor::Object* parent = GetObject().Parent();
  Gui* gui = Gui::Instance();
  quor::Camera* camera = gui ? gui->GuiCamera.Get() : nullptr;
  if (!parent || !camera) return;
  quor::Transform& view = parent->GetTransform();
  // The box is measured through the child's world position, which moves with the view. Resetting
  // the view first keeps a second placement from building on the first.
  view.SetLocalPosition(glm::vec3(0.0f));
  view.SetLocalScale(glm::vec3(1.0f));
  UpdateBounds();
  const SafeArea area = SafeAreaOf(camera->GetTransform().Position(), camera->Aspect(), camera->OrthographicSize, Gui::TV(),
                                   quor::Screen::Width() > quor::Screen::Height());
  const glm::vec3 d = area.center - bounds_.Center;
  auto* guiView = parent->GetComponent<GuiView>();
  if (!guiView) return;
  const float w = bounds_.Size().x, h = bounds_.Size().y;
  float s = 0.0f, x = d.x;
  // The area is relatively wider, so height decides. With an area of 20 by 10 and a box of 8 by 5,
  // s is 2 and the scaled box is 16 wide; the spare 4 moves it 2 to either side.
  if (area.ratio > w / h) {
    s = area.size.y / h;
    const float spare = s * (area.ratio * h - w);
    if (Alignment == AlignmentType::Right) x += spare * 0.5f;
    if (Alignment == AlignmentType::Left) x -= spare * 0.5f;
  } else {
    // Width is filled here, so left and right alignment have no room to act.
    s = area.size.x / w;
  }
  view.SetPosition(view.Position() + view.TransformDirection(glm::vec3(x, d.y, -static_cast<float>(guiView->ZIndex))));
  view.SetLocalScale(glm::vec3(s));
}
