/*
 * Folds a frame's events into lasting state and copies that state into the snapshot. Build first
 * ages the previous frame's state, then applies the events in order, then writes the result.
 * Fingers, keys and button bits share one rule: a release in the same frame as its press is held
 * back until the next BeginFrame, so both edges become visible. The left mouse button also runs
 * through the finger path as a touch on its own device.
 */
#include "platform/input/InputFrameBuilder.h"

#include <algorithm>

namespace quor {
namespace {

// Masks off the axis directions, which share the controller's 64 bits from bit 32 up.
constexpr uint64_t ButtonBits = 0xffffffffu;

bool Has(const std::vector<KeyCode>& keys, KeyCode key) { return std::find(keys.begin(), keys.end(), key) != keys.end(); }

bool Ending(const Touch& t) { return t.Phase == TouchPhase::Ended || t.Phase == TouchPhase::Cancelled; }

}  // namespace

// `down` must be cleared before the late bits are released, or Release would defer them once more.
void InputFrameBuilder::Edges::BeginFrame() {
  down = up = 0;
  const uint64_t late = deferred;
  deferred = 0;
  Release(late);
}

// Bits already held are dropped, so a repeated press makes no second edge.
void InputFrameBuilder::Edges::Press(uint64_t bits) {
  bits &= ~held;
  held |= bits;
  down |= bits;
}

// Bits pressed in this frame are put off, the others let go at once. A tap on bit 0 within one
// frame leaves held = 1, down = 1, up = 0; the next BeginFrame turns that into held = 0, up = 1.
void InputFrameBuilder::Edges::Release(uint64_t bits) {
  bits &= held;
  deferred |= bits & down;
  bits &= ~down;
  held &= ~bits;
  up |= bits;
}

void InputFrameBuilder::Build(const std::vector<InputEvent>& events, InputSnapshot& out) {
  BeginFrame();
  for (const auto& e : events) Apply(e);
  Write(out);
}

void InputFrameBuilder::BeginFrame() {
  // Fingers reported as ending last frame are gone; the rest stand still until told otherwise.
  std::erase_if(fingers_, [](const Finger& f) { return Ending(f.touch) && !f.endPending; });
  // The position is saved before any event applies, so the delta in Write covers the whole frame's
  // movement.
  for (auto& f : fingers_) {
    f.lastPosition = f.touch.Position;
    if (f.endPending) {
      f.endPending = false;
      f.touch.Phase = f.endPhase;
    } else {
      f.touch.Phase = TouchPhase::Stationary;
    }
  }

  keysDown_.clear();
  keysUp_.clear();
  // KeyUp defers a key that is still in keysDown_, so that list has to be empty before the late
  // keys are let go.
  std::vector<KeyCode> late;
  late.swap(keysDeferred_);
  for (KeyCode k : late) KeyUp(k);

  mouse_.BeginFrame();
  for (auto& c : controllers_) c.inputs.BeginFrame();
  // A removed controller stays until its last releases have been reported; deferred ones appear in
  // `up` a frame after the removal.
  std::erase_if(controllers_, [](const Controller& c) { return c.removed && c.inputs.held == 0 && c.inputs.up == 0; });
}

void InputFrameBuilder::Apply(const InputEvent& e) {
  using K = InputEvent::Kind;
  switch (e.Type) {
    case K::FingerDown: FingerDown(e.Device, e.Finger, e.Position, false); break;
    case K::FingerMove: FingerMove(e.Device, e.Finger, e.Position); break;
    case K::FingerUp: FingerEnd(e.Device, e.Finger, e.Position, e.HasPosition, TouchPhase::Ended); break;
    case K::FingerCancel: FingerEnd(e.Device, e.Finger, e.Position, e.HasPosition, TouchPhase::Cancelled); break;
    case K::MouseMove:
      mousePosition_ = e.Position;
      // Does nothing unless the left button is down, since FingerMove ignores unknown fingers.
      FingerMove(MouseDevice, 0, e.Position);
      break;
    case K::MouseDown:
      mousePosition_ = e.Position;
      // The range check keeps the shift within the 32 bits that the snapshot has for mouse
      // buttons.
      if (e.Code >= 0 && e.Code < 32) mouse_.Press(uint64_t{1} << e.Code);
      if (e.Code == 0) FingerDown(MouseDevice, 0, e.Position, true);
      break;
    case K::MouseUp:
      mousePosition_ = e.Position;
      if (e.Code >= 0 && e.Code < 32) mouse_.Release(uint64_t{1} << e.Code);
      if (e.Code == 0) FingerEnd(MouseDevice, 0, e.Position, true, TouchPhase::Ended);
      break;
    case K::KeyDown: KeyDown(static_cast<KeyCode>(e.Code)); break;
    case K::KeyUp: KeyUp(static_cast<KeyCode>(e.Code)); break;
    // Called for its side effect of creating the entry.
    case K::ControllerAdded: ControllerOf(e.Device); break;
    case K::ControllerRemoved:
      for (auto& c : controllers_) {
        if (c.id != e.Device || c.removed) continue;
        // Release masks with the held bits, so this lets go of exactly what was pressed.
        c.inputs.Release(~uint64_t{0});
        c.removed = true;
      }
      break;
    case K::ButtonDown:
      if (e.Code >= 0 && e.Code < 32) ControllerOf(e.Device).inputs.Press(uint64_t{1} << e.Code);
      break;
    case K::ButtonUp:
      if (e.Code >= 0 && e.Code < 32) ControllerOf(e.Device).inputs.Release(uint64_t{1} << e.Code);
      break;
    case K::Axis:
      if (e.Code >= 0 && e.Code < static_cast<int>(ControllerAxis::Count)) {
        Axis(ControllerOf(e.Device), static_cast<ControllerAxis>(e.Code), e.Value);
      }
      break;
  }
}

// Fingers that are ending or about to end don't match, so the same finger can go down again as a
// new touch while the old one is still being reported. The pointer holds only until fingers_
// changes.
InputFrameBuilder::Finger* InputFrameBuilder::FindDown(int64_t device, int64_t finger) {
  for (auto& f : fingers_) {
    if (f.device == device && f.finger == finger && !Ending(f.touch) && !f.endPending) return &f;
  }
  return nullptr;
}

// Ending fingers still occupy their number. With 0 and 2 taken the result is 1.
int InputFrameBuilder::FreeFingerId() const {
  for (int id = 0;; ++id) {
    const bool taken = std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.touch.FingerId == id; });
    if (!taken) return id;
  }
}

// A second down without a lift counts as a move, which keeps one entry per finger.
void InputFrameBuilder::FingerDown(int64_t device, int64_t finger, glm::vec2 position, bool mouse) {
  if (FindDown(device, finger)) {
    FingerMove(device, finger, position);
    return;
  }
  Finger f;
  f.device = device;
  f.finger = finger;
  f.touch.FingerId = FreeFingerId();
  f.touch.Phase = TouchPhase::Began;
  f.touch.Position = position;
  f.touch.Mouse = mouse;
  f.lastPosition = position;
  fingers_.push_back(f);
}

void InputFrameBuilder::FingerMove(int64_t device, int64_t finger, glm::vec2 position) {
  Finger* f = FindDown(device, finger);
  if (!f) return;
  f->touch.Position = position;
  // A finger that began in this frame stays Began even when it moves, so its start is not hidden.
  if (f->touch.Phase == TouchPhase::Stationary) f->touch.Phase = TouchPhase::Moved;
}

void InputFrameBuilder::FingerEnd(int64_t device, int64_t finger, glm::vec2 position, bool hasPosition, TouchPhase phase) {
  Finger* f = FindDown(device, finger);
  if (!f) return;
  if (hasPosition) f->touch.Position = position;
  // The lift position is already stored, but the phase remains Began for this frame; BeginFrame
  // applies endPhase next time.
  if (f->touch.Phase == TouchPhase::Began) {
    f->endPending = true;
    f->endPhase = phase;
    return;
  }
  f->touch.Phase = phase;
}

void InputFrameBuilder::KeyDown(KeyCode key) {
  // Key repeats stop here, because the key is already held.
  if (key == KeyCode::None || Has(keysHeld_, key)) return;
  keysHeld_.push_back(key);
  keysDown_.push_back(key);
}

void InputFrameBuilder::KeyUp(KeyCode key) {
  if (!Has(keysHeld_, key)) return;
  if (Has(keysDown_, key)) {
    if (!Has(keysDeferred_, key)) keysDeferred_.push_back(key);
    return;
  }
  std::erase(keysHeld_, key);
  keysUp_.push_back(key);
}

// Button and axis events from an unknown id connect that controller. A removed entry is passed
// over, so a returning id starts afresh. The reference is valid until controllers_ next changes.
InputFrameBuilder::Controller& InputFrameBuilder::ControllerOf(int64_t id) {
  for (auto& c : controllers_) {
    if (c.id == id && !c.removed) return c;
  }
  controllers_.push_back(Controller{id, {}, false});
  return controllers_.back();
}

void InputFrameBuilder::Axis(Controller& c, ControllerAxis axis, float value) {
  // Each direction presses past the press threshold and lets go under the release one.
  for (const bool negative : {false, true}) {
    const uint64_t bit = uint64_t{1} << InputActionMap::AxisInput(axis, negative);
    const float deflection = negative ? -value : value;
    const bool held = (c.inputs.held & bit) != 0;
    const float threshold = held ? actionMap_.ReleaseThreshold() : actionMap_.PressThreshold();
    // With thresholds 0.5 and 0.4, a deflection of 0.45 keeps a held direction but does not press
    // a new one. The test against zero stops a centred axis from pressing both ways when the press
    // threshold is 0.
    const bool on = held ? deflection >= threshold : deflection >= threshold && deflection > 0.0f;
    if (on && !held) c.inputs.Press(bit);
    if (!on && held) c.inputs.Release(bit);
  }
}

void InputFrameBuilder::Write(InputSnapshot& out) {
  out.Touches.clear();
  for (auto& f : fingers_) {
    f.touch.DeltaPosition = f.touch.Position - f.lastPosition;
    out.Touches.push_back(f.touch);
  }
  out.KeysDown = keysDown_;
  out.KeysUp = keysUp_;
  out.KeysHeld = keysHeld_;

  out.MousePosition = mousePosition_;
  out.MouseButtonsDown = static_cast<uint32_t>(mouse_.down);
  out.MouseButtonsUp = static_cast<uint32_t>(mouse_.up);
  out.MouseButtonsHeld = static_cast<uint32_t>(mouse_.held);

  // Edges are merged per controller, so a button can show as up while another controller still
  // holds it.
  uint64_t down = 0, up = 0, held = 0;
  uint32_t actions = 0;
  for (const auto& c : controllers_) {
    down |= c.inputs.down;
    up |= c.inputs.up;
    held |= c.inputs.held;
    actions |= actionMap_.ActionsOf(c.inputs.held);
  }
  out.ButtonsDown = static_cast<uint32_t>(down & ButtonBits);
  out.ButtonsUp = static_cast<uint32_t>(up & ButtonBits);
  out.ButtonsHeld = static_cast<uint32_t>(held & ButtonBits);
  // Action edges come from comparing the merged held actions with last frame's. If one controller
  // already holds an action, a second one pressing it makes no new ActionsDown, and ActionsUp
  // waits until both let go.
  out.ActionsDown = actions & ~actionsHeld_;
  out.ActionsUp = actionsHeld_ & ~actions;
  out.ActionsHeld = actions;
  actionsHeld_ = actions;
}

}  // namespace quor
