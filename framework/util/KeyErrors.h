#pragma once
// Failures of keyed registries: adding a key twice, reading a key never added.

#include <stdexcept>

class DuplicateKeyError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class KeyNotFoundError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};
