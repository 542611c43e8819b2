#pragma once

#include <optional>
#include <string>

namespace Orvane::Login {

// The credentials the content back end is called with.
class IAuthService {
public:
    virtual ~IAuthService() = default;

    // The linked login's bearer token, else the ghost token; absent before an account exists.
    virtual std::optional<std::string> Token() const = 0;
    // The back end's user id of the current account; absent before an account exists.
    virtual std::optional<std::string> Id() const = 0;
    // The device id sent with every call; usable before the service is set up.
    virtual std::string GetDeviceUniqueId() const = 0;
};

} // namespace Orvane::Login
