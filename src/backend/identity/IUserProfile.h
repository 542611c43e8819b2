#pragma once

#include "platform/runtime/Event.h"

namespace Orvane::Login {

// The current account as the back end last described it.
class IUserProfile {
public:
    virtual ~IUserProfile() = default;

    // Raised when another user (account) became current.
    virtual Platform::Event<>& OnUserChanged() = 0;
};

} // namespace Orvane::Login
