#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class WorldCustomizer;

// The base of the components that re-apply one part of the world look: while enabled they
// are registered, and each re-applies its part whenever the current look changes.
class PropertyCustomizer : public quor::Component {
 public:
  // Every enabled customizer re-applies the current look.
  static void CustomizeAll();
  static const std::vector<PropertyCustomizer*>& Registered() { return customizers_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnBegin() override;

  // Applies the current look unless it is the one applied last.
  void Customize();
  virtual void Apply() {}

 protected:
  // The look applied last.
  WorldCustomizer* Look() const { return customizer_.Get(); }

 private:
  quor::Ref<WorldCustomizer> customizer_;
  inline static std::vector<PropertyCustomizer*> customizers_;
};
