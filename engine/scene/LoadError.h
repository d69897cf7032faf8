#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// Thrown inside the loaders; the loader catches it and reports file, object path and field.
class LoadError : public std::runtime_error {
public:
    explicit LoadError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace engine
