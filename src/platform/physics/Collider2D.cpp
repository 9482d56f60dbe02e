/*
 * Keeps enabled 2D colliders in a shared list, entered on enable and left on disable, so hit tests
 * can walk AllEnabled without searching the scenes.
 */
#include "platform/physics/Collider2D.h"

#include "platform/render/EnabledList.h"
#include "platform/scene/Fields.h"

namespace quor {

void Collider2D::Fields(FieldVisitor& f) {
  Component::Fields(f);
  f("Offset", Offset);
}

void Collider2D::OnEnable() { EnabledList<Collider2D>::Add(this); }
void Collider2D::OnDisable() { EnabledList<Collider2D>::Remove(this); }

std::span<Collider2D* const> Collider2D::AllEnabled() { return EnabledList<Collider2D>::All(); }

}  // namespace quor
