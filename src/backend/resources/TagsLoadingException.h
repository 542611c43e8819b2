#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace Orvane::Protocol {

// The tags could not be loaded at start; the page's failure is the inner one.
class TagsLoadingException : public std::runtime_error, public std::nested_exception {
public:
    // Call while handling the inner failure, which becomes the nested one.
    explicit TagsLoadingException(const std::string& message) : std::runtime_error(message) { }

    std::exception_ptr InnerException() const noexcept { return nested_ptr(); }
};

} // namespace Orvane::Protocol
