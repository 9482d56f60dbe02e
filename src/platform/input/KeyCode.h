#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/scene/Fields.h"

namespace quor {

// A key by what it produces: letters and digits are their lower-case characters, the
// others carry the window system's codes. Data names keys ("left", "q", "escape").
enum class KeyCode : int32_t {
  None = 0,
  Backspace = '\b',
  Tab = '\t',
  Return = '\r',
  Escape = 27,
  Space = ' ',
  Delete = 127,
  A = 'a', B = 'b', C = 'c', D = 'd', E = 'e', F = 'f', G = 'g', H = 'h', I = 'i', J = 'j', K = 'k', L = 'l', M = 'm',
  N = 'n', O = 'o', P = 'p', Q = 'q', R = 'r', S = 's', T = 't', U = 'u', V = 'v', W = 'w', X = 'x', Y = 'y', Z = 'z',
  Alpha0 = '0', Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  F1 = (1 << 30) | 58, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Insert = (1 << 30) | 73,
  Home = (1 << 30) | 74,
  PageUp = (1 << 30) | 75,
  End = (1 << 30) | 77,
  PageDown = (1 << 30) | 78,
  RightArrow = (1 << 30) | 79,
  LeftArrow = (1 << 30) | 80,
  DownArrow = (1 << 30) | 81,
  UpArrow = (1 << 30) | 82,
  LeftControl = (1 << 30) | 224,
  LeftShift = (1 << 30) | 225,
  LeftAlt = (1 << 30) | 226,
  RightControl = (1 << 30) | 228,
  RightShift = (1 << 30) | 229,
  RightAlt = (1 << 30) | 230,
};

// "left", "q", "escape", "page up"; empty for a key without a name.
std::string KeyName(KeyCode key);
// The key of a name, any case; None when no key has it.
KeyCode KeyFromName(std::string_view name);

// Keys in data are their names ("left"); a number is taken as a code.
template <>
struct FieldTraits<KeyCode> : PlainFieldTraits<KeyCode> {
  static void Read(const Json& in, void* f, FieldReadContext& ctx);
  static Json Write(const void* f);
  static const FieldOps& Ops() { static const FieldOps ops{&Read, &Write, &Copy}; return ops; }
};

}  // namespace quor
