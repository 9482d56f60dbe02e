#pragma once

#include "platform/scene/Component.h"

// Keeps its object only in the Android build of the game (this one) when Android is set.
class PlatformEnable : public quor::Component {
 public:
  bool Android = true;

  void Fields(quor::FieldVisitor& f) override;
  void OnBegin() override;
};
