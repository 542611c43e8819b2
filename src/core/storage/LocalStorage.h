#pragma once

#include <string>

#include "platform/device/DeviceFolders.h"
#include "src/core/storage/MultipleItemsStorageBase.h"

namespace Orvane::StorageSystem {

// The app's storage file "local" in the persistent data folder, read when created.
class LocalStorage final : public MultipleItemsStorageBase {
public:
    explicit LocalStorage(const Platform::DeviceFolders& folders) : MultipleItemsStorageBase(folders) { Load(); }

    std::string FileName() const override { return "local"; }
};

} // namespace Orvane::StorageSystem
