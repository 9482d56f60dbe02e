#pragma once

#include <stdexcept>
#include <string>

namespace quor {

// Raised where the game asks for something that is not there (a missing manager).
class InvalidOperationError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// A data file that cannot be used: which file, where in it, and what is wrong.
class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace quor
