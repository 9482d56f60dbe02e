/*
 * Translates key codes to names and back, and uses that to store keys as JSON fields. Special keys
 * come from one table that serves both directions; other printable ASCII keys are named by their
 * own character.
 */
#include "platform/input/KeyCode.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace quor {
namespace {

struct NamedKey {
  KeyCode key;
  std::string_view name;
};

// Both lookups take the first match, so a code or name should appear once.
constexpr std::array namedKeys{
    NamedKey{KeyCode::Backspace, "backspace"},   NamedKey{KeyCode::Tab, "tab"},
    NamedKey{KeyCode::Return, "return"},         NamedKey{KeyCode::Escape, "escape"},
    NamedKey{KeyCode::Space, "space"},           NamedKey{KeyCode::Delete, "delete"},
    NamedKey{KeyCode::F1, "f1"},                 NamedKey{KeyCode::F2, "f2"},
    NamedKey{KeyCode::F3, "f3"},                 NamedKey{KeyCode::F4, "f4"},
    NamedKey{KeyCode::F5, "f5"},                 NamedKey{KeyCode::F6, "f6"},
    NamedKey{KeyCode::F7, "f7"},                 NamedKey{KeyCode::F8, "f8"},
    NamedKey{KeyCode::F9, "f9"},                 NamedKey{KeyCode::F10, "f10"},
    NamedKey{KeyCode::F11, "f11"},               NamedKey{KeyCode::F12, "f12"},
    NamedKey{KeyCode::Insert, "insert"},         NamedKey{KeyCode::Home, "home"},
    NamedKey{KeyCode::PageUp, "page up"},        NamedKey{KeyCode::End, "end"},
    NamedKey{KeyCode::PageDown, "page down"},    NamedKey{KeyCode::RightArrow, "right"},
    NamedKey{KeyCode::LeftArrow, "left"},        NamedKey{KeyCode::DownArrow, "down"},
    NamedKey{KeyCode::UpArrow, "up"},            NamedKey{KeyCode::LeftControl, "left ctrl"},
    NamedKey{KeyCode::LeftShift, "left shift"},  NamedKey{KeyCode::LeftAlt, "left alt"},
    NamedKey{KeyCode::RightControl, "right ctrl"}, NamedKey{KeyCode::RightShift, "right shift"},
    NamedKey{KeyCode::RightAlt, "right alt"},
};

// The casts matter because tolower is undefined for negative char values.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

std::string KeyName(KeyCode key) {
  for (const auto& k : namedKeys) {
    if (k.key == key) return std::string(k.name);
  }
  const auto code = static_cast<int32_t>(key);
  // Covers codes 33 to 126; space has its name in the table. Anything else gets an empty string,
  // which Write relies on.
  if (code > ' ' && code < 127) return std::string(1, static_cast<char>(code));
  return {};
}

KeyCode KeyFromName(std::string_view name) {
  for (const auto& k : namedKeys) {
    if (EqualsIgnoringCase(k.name, name)) return k.key;
  }
  // Letters fold to lower case, so "A" and "a" both give code 97. Longer names that the table
  // lacks, and the empty one, end as None.
  if (name.size() == 1 && name[0] > ' ' && name[0] < 127) {
    return static_cast<KeyCode>(std::tolower(static_cast<unsigned char>(name[0])));
  }
  return KeyCode::None;
}

// `f` must point to a KeyCode. An integer is taken as the raw code without a check, which lets the
// numbers from Write be read back.
void FieldTraits<KeyCode>::Read(const Json& in, void* f, FieldReadContext& ctx) {
  auto& key = *static_cast<KeyCode*>(f);
  if (in.is_number_integer()) {
    key = static_cast<KeyCode>(in.get<int32_t>());
    return;
  }
  if (!in.is_string()) ThrowFieldError(ctx, "expected a key name");
  key = KeyFromName(in.get<std::string>());
  if (key == KeyCode::None) ThrowFieldError(ctx, "no key is named '" + in.get<std::string>() + "'");
}

Json FieldTraits<KeyCode>::Write(const void* f) {
  const auto key = *static_cast<const KeyCode*>(f);
  std::string name = KeyName(key);
  // A key without a name is stored as its number, so its code is not lost.
  if (name.empty()) return static_cast<int32_t>(key);
  return name;
}

}  // namespace quor
