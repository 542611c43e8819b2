#pragma once

namespace Orvane::StorageSystem {

// The signed-in account's id; the user profile serves it.
class ICurrentUserIdProvider {
public:
    virtual ~ICurrentUserIdProvider() = default;
    virtual int GetCurrentUserId() const = 0;
};

} // namespace Orvane::StorageSystem
