#pragma once

namespace Orvane::StorageSystem {

// Called on a record right after it was read from the storage file or newly created.
class IStorageOnLoadCallback {
public:
    virtual ~IStorageOnLoadCallback() = default;
    virtual void OnLoad() = 0;
};

} // namespace Orvane::StorageSystem
