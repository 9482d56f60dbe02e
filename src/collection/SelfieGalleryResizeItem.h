#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace quor {
class Object;
}

// Stretches one of a gallery cell's box frames sideways to a picture's aspect: its right
// edge moves to referenceX plus the frame's height times the aspect, and its centre halfway.
// A sliced sprite on the centre takes the new width.
class SelfieGalleryResizeItem : public quor::Component {
 public:
  // The first two also give the frame's height.
  std::vector<quor::Ref<quor::Object>> EmptyBoxRightBones;
  quor::Ref<quor::Object> EmptyBoxCenter;

  void Fields(quor::FieldVisitor& f) override;
  void UpdateAspect(float aspect, float referenceX);
};
