#pragma once

#include "platform/math/Bounds.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

// Marks the root of a milestone scene's content; selfie spots find their camera under it.
class Milestone : public quor::Component {
 public:
  quor::Bounds Bounds;

  void Fields(quor::FieldVisitor& f) override { f("Bounds", Bounds); }
};
