#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"

// Turns word wrapping of the text on its object off in the languages it lists.
class DisableTextWrapOnLanguage : public quor::Component {
 public:
  std::vector<std::string> Languages;

  void Fields(quor::FieldVisitor& f) override;
  void OnBegin() override;
};
