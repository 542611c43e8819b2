#pragma once

#include <string>

namespace Orvane {

// An SDK wrapper that must know the back end's user id.
class IUserIdDependentService {
public:
    virtual ~IUserIdDependentService() = default;
    virtual void SetUserId(const std::string& userId) = 0;
};

} // namespace Orvane
