#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quor {

// "application/x-www-form-urlencoded" bodies: name=value pairs joined by "&", in the order
// given. Letters, digits and "-._*" stay as they are, a blank becomes "+", every other byte
// "%XX" with capital hexadecimal digits.
class FormData {
 public:
  using Fields = std::vector<std::pair<std::string, std::string>>;

  static std::string Encode(const Fields& fields);
  // Escapes one name or value as above.
  static std::string Escape(std::string_view text);
  // Escapes one part of an address path: as above, but a blank is "%20".
  static std::string EscapePathPart(std::string_view text);
  // The fields of a body, in order; none when an escape is broken.
  static std::optional<Fields> Decode(std::string_view body);
};

}  // namespace quor
