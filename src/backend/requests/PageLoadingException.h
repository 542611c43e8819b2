#pragma once

#include <stdexcept>
#include <string>

namespace Orvane::Protocol {

// A page that cannot be used although its call succeeded: figures that contradict
// themselves or the page asked for, or a list that keeps changing while it is loaded.
class PageLoadingException : public std::runtime_error {
public:
    explicit PageLoadingException(const std::string& message) : std::runtime_error(message) { }
};

} // namespace Orvane::Protocol
