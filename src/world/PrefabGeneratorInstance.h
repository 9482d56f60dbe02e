#pragma once

#include "platform/scene/Component.h"

// On every generated object: its number (its position's index plus one) and whether the
// current window still holds it.
class PrefabGeneratorInstance : public quor::Component {
 public:
  int Index = 0;
  bool KeepAlive = false;

  void Fields(quor::FieldVisitor& f) override;
};
