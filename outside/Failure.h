// The error that ends a command and reaches the application's default error display.
#pragma once

#include <stdexcept>
#include <string>

namespace zv {

class Failure : public std::runtime_error {
  public:
    explicit Failure(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace zv
