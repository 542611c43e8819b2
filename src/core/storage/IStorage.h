#pragma once

#include <string>
#include <string_view>

#include "src/core/storage/StorageRecordType.h"
#include "src/core/storage/StorageResult.h"

namespace Orvane::StorageSystem {

// Save-data records keyed by their type's short name plus a postfix. Records are changed in
// place and written by Save(). Nothing here throws.
class IStorage {
public:
    virtual ~IStorage() = default;

    template <typename T>
    StorageResult<T> GetOrNew(std::string_view postfix = {})
    {
        std::string error;
        void* record = GetOrNewRecord(StorageRecordType::Of<T>(), postfix, error);
        if (!record)
            return StorageResult<T>::Failure(std::move(error));
        return StorageResult<T>::Success(*static_cast<T*>(record));
    }

    template <typename T>
    void RemoveSaveIfContains(std::string_view postfix = {})
    {
        RemoveRecord(StorageRecordType::Of<T>(), postfix);
    }

    // Forgets every record whose key ends with `postfix` and writes the file at once.
    // A blank postfix does nothing.
    virtual void DeleteSaveIfContains(std::string_view postfix) = 0;
    virtual void Save() = 0;

protected:
    // Null with `error` set when the stored JSON does not fit the type.
    virtual void* GetOrNewRecord(const StorageRecordType& type, std::string_view postfix, std::string& error) = 0;
    virtual void RemoveRecord(const StorageRecordType& type, std::string_view postfix) = 0;
};

} // namespace Orvane::StorageSystem
