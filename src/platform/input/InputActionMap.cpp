/*
 * Turns a JSON mapping into a table from action numbers to 64-bit input masks, then answers which
 * actions a set of held inputs stands for. Load reads the content file and hands its text to
 * Parse, which resolves SDL's button and axis names and feeds the results to Bind. ActionsOf later
 * tests a controller's held bits against those masks. A failure at any step yields a map without
 * bindings, so a half-read mapping is never used.
 */
#include "platform/input/InputActionMap.h"

#include <SDL.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/app/Log.h"
#include "platform/scene/Fields.h"
#include "platform/storage/Content.h"

namespace quor {
namespace {

// Names are looked up through SDL and the results cast straight to our enums, so the numbering of
// both must agree.
static_assert(static_cast<int>(ControllerButton::A) == SDL_CONTROLLER_BUTTON_A);
static_assert(static_cast<int>(ControllerButton::DpadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
static_assert(static_cast<int>(ControllerButton::Count) == SDL_CONTROLLER_BUTTON_MAX);
static_assert(static_cast<int>(ControllerAxis::TriggerRight) == SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
// Buttons own bits 0 to 31, because AxisInput starts at 32; more buttons would collide with the
// axis directions.
static_assert(static_cast<int>(ControllerButton::Count) <= 32);

struct ActionData {
  int Action = -1;
  std::string Name;
  std::vector<std::string> Buttons;
  std::vector<std::string> Axes;
  void Fields(FieldVisitor& f) {
    f("Action", Action);
    f("Name", Name);
    f("Buttons", Buttons);
    f("Axes", Axes);
  }
};

struct MapData {
  float PressThreshold = 0.5f;
  float ReleaseThreshold = 0.4f;
  std::vector<ActionData> Actions;
  void Fields(FieldVisitor& f) {
    f("PressThreshold", PressThreshold);
    f("ReleaseThreshold", ReleaseThreshold);
    f("Actions", Actions);
  }
};

// "+lefttrigger", "-lefty", or "leftx" for the positive direction; -1 when unknown.
int AxisInputFromName(const std::string& name) {
  bool negative = false;
  std::string axisName = name;
  if (!axisName.empty() && (axisName[0] == '+' || axisName[0] == '-')) {
    negative = axisName[0] == '-';
    axisName.erase(0, 1);
  }
  const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(axisName.c_str());
  if (axis == SDL_CONTROLLER_AXIS_INVALID) return -1;
  // "-lefty" is axis 1 in the negative direction, so it becomes 32 + 2 * 1 + 1 = 35.
  return InputActionMap::AxisInput(static_cast<ControllerAxis>(axis), negative);
}

}  // namespace

InputActionMap InputActionMap::Load(const std::string& relativePath) {
  auto text = Content::Read(relativePath);
  if (!text) {
    Log::Error("The controller mapping " + relativePath + " is missing; controllers have no actions");
    return {};
  }
  std::string error;
  InputActionMap map = Parse(*text, relativePath, error);
  if (!error.empty()) Log::Error(error + "; controllers have no actions");
  return map;
}

// `error` is written on failure only, so the caller passes it in empty and tests it afterwards.
InputActionMap InputActionMap::Parse(const std::string& text, const std::string& where, std::string& error) {
  // With exceptions switched off, malformed text comes back as a discarded value.
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded()) {
    error = "The controller mapping " + where + " is not valid JSON";
    return {};
  }
  MapData data;
  try {
    FieldReadContext ctx{where, nullptr};
    ReadFields(json, [&](FieldVisitor& v) { data.Fields(v); }, ctx);
  } catch (const std::exception& e) {
    error = e.what();
    return {};
  }
  InputActionMap map;
  map.press_ = data.PressThreshold;
  // A release threshold above the press one is lowered to it: 0.5 and 0.7 give 0.5 for both.
  // Otherwise a stick resting at 0.6 would press and let go on alternate axis events.
  map.release_ = std::min(data.ReleaseThreshold, data.PressThreshold);
  for (const auto& a : data.Actions) {
    const std::string entry = where + ": action " + std::to_string(a.Action) + (a.Name.empty() ? "" : " (" + a.Name + ")");
    // The range also keeps the shift by the action number in ActionsOf within 32 bits.
    if (a.Action < 0 || a.Action >= MaxActions) {
      error = entry + " is not a number from 0 to " + std::to_string(MaxActions - 1);
      return {};
    }
    for (const auto& b : a.Buttons) {
      const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(b.c_str());
      if (button == SDL_CONTROLLER_BUTTON_INVALID) {
        error = entry + " names no button '" + b + "'";
        return {};
      }
      map.Bind(a.Action, ButtonInput(static_cast<ControllerButton>(button)));
    }
    for (const auto& axisName : a.Axes) {
      const int input = AxisInputFromName(axisName);
      if (input < 0) {
        error = entry + " names no axis '" + axisName + "'";
        return {};
      }
      map.Bind(a.Action, input);
    }
  }
  return map;
}

// Repeated calls for one action add to its mask, so inputs 0 and 35 both end up in the same entry.
// Numbers out of range are ignored without an error.
void InputActionMap::Bind(int action, int input) {
  if (action < 0 || action >= MaxActions || input < 0 || input >= 64) return;
  for (auto& [a, inputs] : bindings_) {
    if (a == action) {
      inputs |= uint64_t{1} << input;
      return;
    }
  }
  bindings_.emplace_back(action, uint64_t{1} << input);
}

// One held input out of an action's mask is enough, and one input may serve several actions.
uint32_t InputActionMap::ActionsOf(uint64_t inputs) const {
  uint32_t actions = 0;
  for (const auto& [action, bound] : bindings_) {
    if (inputs & bound) actions |= 1u << action;
  }
  return actions;
}

}  // namespace quor
