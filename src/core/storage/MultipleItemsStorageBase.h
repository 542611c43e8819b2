#pragma once

#include <cstdint>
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

// Many records in one JSON object. `_cache` keeps every record's member of the object as it
// stands in the file (or as last saved), so records nobody asked for are written back byte
// for byte; `_captured` keeps the live objects handed out, each with the digest of its last
// saved text, so that a save serialises only the records that changed. The writer thread
// keeps its own map of the same immutable member texts and receives only what changed, so a
// save costs the main thread one digest per record handed out and one serialisation per
// record changed.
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
    // One member of the document in one block: the key, then the key as a JSON name with its
    // colon, then the record's JSON. Never changed once made, so both threads can hold it.
    class Member {
    public:
        Member() = default;
        // `block` holds the key, the JSON name and the JSON one after the other; a removal
        // carries the key only.
        Member(std::string_view block, std::size_t keySize, std::size_t nameSize);

        std::string_view Key() const { return {_data.get(), _keySize}; }
        // What the document holds of the record: its name and its JSON.
        std::string_view Text() const { return {_data.get() + _keySize, _size - _keySize}; }
        std::string_view Json() const { return Text().substr(_nameSize); }
        bool IsRemoval() const { return _size == _keySize; }

    private:
        std::shared_ptr<const char[]> _data;
        std::uint32_t _size = 0;
        std::uint32_t _keySize = 0;
        std::uint32_t _nameSize = 0;
    };
    using Members = std::map<std::string, Member, std::less<>>;
    // The writer thread's members, keyed by the key each member holds.
    using DocumentMembers = std::map<std::string_view, Member>;

    // The writer thread's copy of the document: changes are handed over under the lock, the
    // members are touched by the writer thread only.
    struct Document {
        std::mutex mutex;
        std::optional<DocumentMembers> loaded;
        std::vector<Member> changes;
        DocumentMembers members;
        void TakeChanges();
    };

    struct Captured {
        std::shared_ptr<void> record;
        const StorageRecordType* type;
        // Its place in `_live`.
        std::size_t slot;
        // Its entry of `_cache`, or the end while it has none.
        Members::iterator cached;
    };
    using CapturedMap = std::map<std::string, Captured, std::less<>>;
    // What a save looks at for each record handed out, side by side in the order they were
    // handed out (mostly the order their memory was taken in), so that a save reads one
    // stream instead of chasing map nodes.
    struct Live {
        void* record;
        const StorageRecordType* type;
        CapturedMap::iterator entry;
        // The digest of the record as last saved; none until its first save.
        std::optional<std::uint64_t> digest;
    };

    void Store(Live& live);
    void Forget(CapturedMap::iterator entry);
    void Erase(Members::iterator entry);
    template <typename Map>
    static void Serialize(const Map& members, bool useGzip, std::string& out);

    Members _cache;
    CapturedMap _captured;
    std::vector<Live> _live;
    // Records handed out whose type has a save callback.
    std::size_t _withSaveCallback = 0;
    // Changes of `_cache` since the last save, handed to the writer by the next save.
    std::vector<Member> _unsent;
    std::shared_ptr<Document> _document = std::make_shared<Document>();
    // Scratch of a save: the records found changed with their new digests, and a member's text.
    struct Changed {
        std::size_t slot;
        std::uint64_t digest;
    };
    std::vector<Changed> _changed;
    std::string _scratch;
};

} // namespace Orvane::StorageSystem
