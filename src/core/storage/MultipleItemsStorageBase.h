#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "src/core/storage/IStorage.h"
#include "src/core/storage/StorageBase.h"

namespace Orvane::StorageSystem {

// Many records in one JSON object. `_cache` keeps every record's JSON as it stands in the
// file (or as last saved), so records nobody asked for are written back byte for byte;
// `_captured` keeps the live objects handed out.
class MultipleItemsStorageBase : public StorageBase, public IStorage {
public:
    using StorageBase::StorageBase;

    void DeleteSaveIfContains(std::string_view postfix) override;
    void Save() override { StorageBase::Save(); }
    void DeleteData() override;

    bool ContainsKey(std::string_view key) const;

protected:
    void* GetOrNewRecord(const StorageRecordType& type, std::string_view postfix, std::string& error) override;
    void RemoveRecord(const StorageRecordType& type, std::string_view postfix) override;

    void CreateEmptyData() override { }
    bool ApplyLoadedData(std::string_view data, std::string& error) override;
    std::string GetSaveData() override;
    virtual std::string SerializedCache() const;
    void CacheCaptured();

private:
    struct Captured {
        std::shared_ptr<void> record;
        const StorageRecordType* type;
    };

    std::map<std::string, std::string, std::less<>> _cache;
    std::map<std::string, Captured, std::less<>> _captured;
};

} // namespace Orvane::StorageSystem
