#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Fields.h"

// An authored position list (platforms, coins, floating objects): absolute positions,
// ascending in x. Loaded from data/resources/<name>.positions (PositionListText), else from
// <name>.json.
struct PrePosition {
  struct Value {
    glm::vec3 Position{0.0f};
    bool Enabled = true;
    void Fields(quor::FieldVisitor& f) {
      f("Position", Position);
      f("Enabled", Enabled);
    }
  };

  std::vector<Value> Values;

  void Fields(quor::FieldVisitor& f) { f("Values", Values); }
};
