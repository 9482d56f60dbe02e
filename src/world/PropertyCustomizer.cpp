/*
 * Keeps a shared list of enabled customizers and has each apply the current look when it differs
 * from the one it applied last.
 */
#include "world/PropertyCustomizer.h"

#include <algorithm>

#include "core/Game.h"
#include "world/WorldCustomizer.h"

void PropertyCustomizer::CustomizeAll() {
  // A customizer may enable or disable others while it applies.
  const std::vector<PropertyCustomizer*> all = customizers_;
  for (PropertyCustomizer* c : all) {
    if (std::find(customizers_.begin(), customizers_.end(), c) != customizers_.end()) c->Customize();
  }
}

void PropertyCustomizer::OnEnable() {
  customizers_.push_back(this);
  // Forgetting the last look forces Apply on enabling again, unless there is no current look,
  // which equals the emptied reference.
  customizer_.Reset();
  Customize();
}

void PropertyCustomizer::OnDisable() {
  std::erase(customizers_, this);
}

void PropertyCustomizer::OnBegin() {
  customizer_.Reset();
  Customize();
}

void PropertyCustomizer::Customize() {
  WorldCustomizer* current = Game::HasInstance() ? Game::Instance().CurrentCustomizer() : nullptr;
  if (customizer_.Get() == current) return;
  customizer_.Reset(current);
  Apply();
}
