#pragma once

#include <stdexcept>
#include <string>

namespace Quillora::DevServer {

// Thrown by a handler to answer with a JSON error body {"message": ...} and the given status.
class ApiError : public std::runtime_error {
public:
    ApiError(int status, const std::string& message) : std::runtime_error(message), _status(status) { }
    int Status() const { return _status; }

private:
    int _status;
};

} // namespace Quillora::DevServer
