#pragma once

#include "platform/scene/Component.h"

// Mirrors its object, and everything under it, about its centre for a right-to-left
// language. Texts mirror their own glyphs back (see quor::TextMesh), so only the layout is
// mirrored, never the writing.
class FlipIfRTL : public quor::Component {
 public:
  static constexpr const char* PivotError = "Can't flip if pivot.x != 0.5";

  void OnBegin() override;
};
