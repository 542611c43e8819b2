#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "src/core/storage/IStorage.h"
#include "src/core/storage/StorageBase.h"

namespace Orvane::StorageSystem {

// Many records in one JSON object. `_cache` keeps every record's JSON as it stands in the
// file (or as last saved), so records nobody asked for are written back byte for byte;
// `_captured` keeps the live objects handed out, each with a copy of itself as last saved,
// so that a save serialises only the records that changed. The texts are shared, never
// changed in place, so a save hands the writer thread the current set without copying them.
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
    SaveSnapshot TakeSaveSnapshot() override;
    virtual std::string SerializedCache() const;
    void CacheCaptured();

private:
    struct Entry {
        std::string key;
        std::string json;
    };
    using Entries = std::vector<std::shared_ptr<const Entry>>;

    struct Captured {
        std::shared_ptr<void> record;
        const StorageRecordType* type;
        // The record as last serialised; null until its first save.
        std::shared_ptr<void> saved;
    };

    void SetCached(const std::string& key, std::string json);
    std::shared_ptr<const Entries> CurrentEntries();
    static std::string Serialize(const Entries& entries, bool useGzip);

    std::map<std::string, std::shared_ptr<const Entry>, std::less<>> _cache;
    std::map<std::string, Captured, std::less<>> _captured;
    // The cache's entries in key order as handed to the last save; dropped when the cache changes.
    std::shared_ptr<const Entries> _entries;
    std::string _scratch;
};

} // namespace Orvane::StorageSystem
