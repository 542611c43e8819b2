#pragma once

namespace Orvane::StorageSystem {

// Called on a record right before it is written.
class IStorageOnSaveCallback {
public:
    virtual ~IStorageOnSaveCallback() = default;
    virtual void OnSave() = 0;
};

} // namespace Orvane::StorageSystem
