#pragma once

#include <optional>
#include <string_view>

#include "core/Slot.h"

namespace quor {
class Object;
class Transform;
}  // namespace quor

// What a platform asks of the subsystems built after the world: the GUI views it opens
// (by their registry names), its alarm sequence,
// and the newer-save prompt. Each owner installs its part; until then there are no views,
// no Facebook manager, no sequences, and a platform's landing opens nothing.
class PlatformLinks {
 public:
  // A view of the GUI scene as a platform uses it.
  class View {
   public:
    virtual ~View() = default;
    virtual bool Visible() const = 0;
    virtual bool Hiding() const = 0;
    virtual void ShowAnimated() = 0;
    virtual void HideAnimated() = 0;
    // Points the view's world tracker at an object.
    virtual void Track(quor::Transform& target) = 0;
  };

  // A registry view by name ("TryCharacterMessage", "FacebookPlatformPrompt"), or none.
  static Slot<View*(std::string_view name)> FindView;

  static View* Find(std::string_view name) { return FindView(name); }
};
