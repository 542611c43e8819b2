#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/core/storage/IStorage.h"
#include "src/core/storage/StorageBase.h"

namespace Orvane::StorageSystem {

// Many records in one JSON object. `_cache` keeps every record's JSON as it stands in the
// file (or as last saved), so records nobody asked for are written back byte for byte;
// `_captured` keeps the live objects handed out, each with a copy of itself as last saved,
// so that a save serialises only the records that changed. The writer thread keeps its own
// copy of the texts and receives only what changed, so a save costs the main thread in
// proportion to the records handed out, not to the size of the file.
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
    using Texts = std::map<std::string, std::string, std::less<>>;
    // A record's new text, or its removal.
    struct Change {
        std::string key;
        std::optional<std::string> json;
    };
    // The writer thread's copy of the document: changes are handed over under the lock, the
    // texts are touched by the writer thread only.
    struct Document {
        std::mutex mutex;
        std::optional<Texts> loaded;
        std::vector<Change> changes;
        Texts texts;
        void TakeChanges();
    };

    struct Captured {
        std::shared_ptr<void> record;
        const StorageRecordType* type;
        // The record as last serialised; null until its first save.
        std::shared_ptr<void> saved;
    };

    void SetCached(const std::string& key, std::string_view json);
    void Erase(std::map<std::string, std::string, std::less<>>::iterator entry);
    static std::string Serialize(const Texts& texts, bool useGzip);

    Texts _cache;
    std::map<std::string, Captured, std::less<>> _captured;
    // Changes of `_cache` since the last save, handed to the writer by the next save.
    std::vector<Change> _unsent;
    std::shared_ptr<Document> _document = std::make_shared<Document>();
    std::string _scratch;
};

} // namespace Orvane::StorageSystem
