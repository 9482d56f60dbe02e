/*
 * Demangles a type's runtime name through the C++ ABI and writes each "::" as a dot.
 */
#include "platform/app/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace quor {

std::string DemangledTypeName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> raw(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                              std::free);
  // If demangling fails, the raw name is used.
  std::string name = status == 0 && raw ? raw.get() : type.name();
  std::string out;
  out.reserve(name.size());
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
      out += '.';
      // Skips the second colon of the pair.
      ++i;
    } else {
      out += name[i];
    }
  }
  return out;
}

}  // namespace quor
