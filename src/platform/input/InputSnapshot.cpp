/*
 * Answers key and pointer questions by searching the lists of a finished snapshot; the pointer
 * queries all start from PrimaryTouch.
 */
#include "platform/input/InputSnapshot.h"

#include <algorithm>

namespace quor {
namespace {

bool Contains(const std::vector<KeyCode>& keys, KeyCode key) {
  return key != KeyCode::None && std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace

bool InputSnapshot::KeyDown(KeyCode key) const { return Contains(KeysDown, key); }
bool InputSnapshot::KeyUp(KeyCode key) const { return Contains(KeysUp, key); }
bool InputSnapshot::Key(KeyCode key) const { return Contains(KeysHeld, key); }

// Finger 0 need not come first: if it lifts while finger 1 stays, a later finger takes number 0
// but sits behind 1. The pointer is into Touches and dies when that list is refilled.
const Touch* InputSnapshot::PrimaryTouch() const {
  for (const auto& t : Touches) {
    if (t.FingerId == 0) return &t;
  }
  return nullptr;
}

bool InputSnapshot::PointerDown() const {
  const Touch* t = PrimaryTouch();
  return t && t->Phase == TouchPhase::Began;
}

bool InputSnapshot::PointerUp() const {
  const Touch* t = PrimaryTouch();
  return t && (t->Phase == TouchPhase::Ended || t->Phase == TouchPhase::Cancelled);
}

bool InputSnapshot::PointerHeld() const {
  const Touch* t = PrimaryTouch();
  return t && t->Phase != TouchPhase::Ended && t->Phase != TouchPhase::Cancelled;
}

glm::vec2 InputSnapshot::PointerPosition() const {
  const Touch* t = PrimaryTouch();
  return t ? t->Position : MousePosition;
}

}  // namespace quor
