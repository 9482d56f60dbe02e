#pragma once

#include <stdexcept>

namespace Tarvik::Serialization {

// A record that cannot be written into its array, or bytes that are not a readable record
// (cut short, lengths that point outside it). Nothing is read or written outside the array.
class SerializationError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

}  // namespace Tarvik::Serialization
