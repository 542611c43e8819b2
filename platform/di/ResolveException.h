#pragma once

#include <stdexcept>
#include <string>

namespace Platform {

// A binding that cannot be resolved: missing, ambiguous, or impossible to create.
class ResolveException : public std::runtime_error {
public:
    explicit ResolveException(const std::string& message) : std::runtime_error(message) { }
};

// Two or more services that need each other to be created; the message names the chain.
class CircularDependencyException : public ResolveException {
public:
    explicit CircularDependencyException(const std::string& message) : ResolveException(message) { }
};

} // namespace Platform
