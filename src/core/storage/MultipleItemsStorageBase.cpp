#include "src/core/storage/MultipleItemsStorageBase.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/core/json/JsonReader.h"
#include "src/core/json/JsonWriter.h"
#include "src/core/logging/Vessik.h"

namespace Orvane::StorageSystem {

namespace {

bool IsBlank(std::string_view text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

bool EndsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The key as a JSON name and its colon, escaped once for every save to come.
void AppendName(std::string& out, std::string_view key)
{
    Json::JsonWriter writer(out);
    writer.Name(key);
}

} // namespace

MultipleItemsStorageBase::Member::Member(std::string_view block, std::size_t keySize, std::size_t nameSize)
{
    if (block.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("A storage record is too large");
    auto data = std::make_shared_for_overwrite<char[]>(block.size());
    std::copy(block.begin(), block.end(), data.get());
    _data = std::move(data);
    _size = static_cast<std::uint32_t>(block.size());
    _keySize = static_cast<std::uint32_t>(keySize);
    _nameSize = static_cast<std::uint32_t>(nameSize);
}

void* MultipleItemsStorageBase::GetOrNewRecord(const StorageRecordType& type, std::string_view postfix,
                                               std::string& error)
{
    std::string key;
    key.reserve(type.name.size() + postfix.size());
    key.append(type.name).append(postfix);
    if (const auto found = _captured.find(key); found != _captured.end()) {
        if (*found->second.type->type != *type.type) {
            error = "the key " + key + " already holds a record of another type";
            Vessik::LogError("StorageError: " + error, LogChannel);
            return nullptr;
        }
        return found->second.record.get();
    }
    // Room first, so that a record in `_captured` always has its place in `_live`.
    if (_live.size() == _live.capacity())
        _live.reserve(_live.size() * 2 + 16);
    auto record = type.create();
    const auto stored = _cache.find(key);
    if (stored != _cache.end()) {
        if (!type.read(stored->second.Json(), record.get(), error)) {
            // The stored JSON stays as it is; the owner decides what to do without it.
            Vessik::LogError("StorageError: " + error, LogChannel);
            return nullptr;
        }
    }
    void* raw = record.get();
    const auto entry =
        _captured.emplace(std::move(key), Captured{std::move(record), &type, _live.size(), stored}).first;
    _live.push_back({raw, &type, entry, std::nullopt});
    if (type.onSave)
        ++_withSaveCallback;
    type.onLoad(raw);
    return raw;
}

void MultipleItemsStorageBase::Forget(CapturedMap::iterator entry)
{
    const std::size_t slot = entry->second.slot;
    if (slot + 1 != _live.size()) {
        _live[slot] = _live.back();
        _live[slot].entry->second.slot = slot;
    }
    _live.pop_back();
    if (entry->second.type->onSave)
        --_withSaveCallback;
    _captured.erase(entry);
}

void MultipleItemsStorageBase::RemoveRecord(const StorageRecordType& type, std::string_view postfix)
{
    std::string key(type.name);
    key.append(postfix);
    if (const auto captured = _captured.find(key); captured != _captured.end())
        Forget(captured);
    if (const auto entry = _cache.find(key); entry != _cache.end())
        Erase(entry);
}

void MultipleItemsStorageBase::Erase(Members::iterator entry)
{
    _unsent.emplace_back(entry->first, entry->first.size(), 0);
    _cache.erase(entry);
}

void MultipleItemsStorageBase::DeleteSaveIfContains(std::string_view postfix)
{
    if (IsBlank(postfix))
        return;
    // Records created since the last save live only in `_captured`; they go too, or the save
    // below would write them back.
    for (auto it = _captured.begin(); it != _captured.end();) {
        const auto next = std::next(it);
        if (EndsWith(it->first, postfix))
            Forget(it);
        it = next;
    }
    for (auto it = _cache.begin(); it != _cache.end();) {
        const auto next = std::next(it);
        if (EndsWith(it->first, postfix))
            Erase(it);
        it = next;
    }
    Save();
}

void MultipleItemsStorageBase::DeleteData()
{
    StorageBase::DeleteData();
    _cache.clear();
    _live.clear();
    _captured.clear();
    _withSaveCallback = 0;
    _unsent.clear();
}

bool MultipleItemsStorageBase::ContainsKey(std::string_view key) const
{
    return _cache.find(key) != _cache.end() || _captured.find(key) != _captured.end();
}

bool MultipleItemsStorageBase::ApplyLoadedData(std::string_view data, std::string& error)
{
    Members loaded;
    try {
        Json::JsonReader reader(data);
        if (reader.Empty() || reader.Peek() != Json::JsonKind::Object) {
            error = "the storage text is not a JSON object";
            return false;
        }
        reader.ForEachMember([&](std::string_view name) {
            std::string key(name);
            _scratch.assign(key);
            AppendName(_scratch, key);
            const std::size_t nameSize = _scratch.size() - key.size();
            _scratch.append(reader.SkipRaw());
            Member member(_scratch, key.size(), nameSize);
            loaded.insert_or_assign(std::move(key), std::move(member));
        });
        reader.ExpectEnd();
    } catch (const std::exception& exception) {
        error = exception.what();
        return false;
    }
    DocumentMembers forWriter;
    for (const auto& entry : loaded)
        forWriter.emplace_hint(forWriter.end(), entry.second.Key(), entry.second);
    {
        std::lock_guard lock(_document->mutex);
        _document->loaded = std::move(forWriter);
        _document->changes.clear();
    }
    _unsent.clear();
    _cache = std::move(loaded);
    for (Live& live : _live) {
        live.entry->second.cached = _cache.find(live.entry->first);
        live.digest.reset();
    }
    return true;
}

void MultipleItemsStorageBase::Store(Live& live)
{
    const std::string& key = live.entry->first;
    auto& cached = live.entry->second.cached;
    const bool known = cached != _cache.end();
    // Key, name and JSON in the order a member holds them, so one copy makes the member.
    _scratch.assign(key);
    AppendName(_scratch, key);
    const std::size_t nameSize = _scratch.size() - key.size();
    live.type->write(live.record, _scratch);
    // A moved digest all but always means new text (the same text handed over again only
    // costs this save); a record's first save compares, as it often stands in the file as read.
    if (!live.digest && known && cached->second.Text() == std::string_view(_scratch).substr(key.size()))
        return;
    Member member(_scratch, key.size(), nameSize);
    // Handed to the writer first: should the cache fail to take it, the next save finds the
    // record still changed and hands it over again.
    _unsent.push_back(member);
    if (known)
        cached->second = std::move(member);
    else
        cached = _cache.insert_or_assign(key, std::move(member)).first;
}

void MultipleItemsStorageBase::CacheCaptured()
{
    if (_withSaveCallback > 0) {
        for (auto& [key, captured] : _captured) {
            if (captured.type->onSave)
                captured.type->onSave(captured.record.get());
        }
    }
    // Records are far apart in memory: each is asked for well ahead, and what it points to
    // once the record itself has had time to arrive.
    constexpr std::size_t RecordsAhead = 16;
    constexpr std::size_t ContentsAhead = 6;
    _changed.clear();
    for (std::size_t i = 0; i < _live.size(); ++i) {
        if (i + RecordsAhead < _live.size())
            __builtin_prefetch(_live[i + RecordsAhead].record);
        if (i + ContentsAhead < _live.size())
            _live[i + ContentsAhead].type->prefetch(_live[i + ContentsAhead].record);
        const Live& live = _live[i];
        const std::uint64_t digest = live.type->digest(live.record);
        if (live.digest != digest)
            _changed.push_back({i, digest});
    }
    // A record's cache entry goes only together with the record, so an unchanged record still
    // has its text there. The changed ones are stored in a second pass, which asks ahead for
    // their map entries and then for the key and cache entry these lead to.
    constexpr std::size_t EntriesAhead = 8;
    constexpr std::size_t KeysAhead = 4;
    _unsent.reserve(_unsent.size() + _changed.size());
    for (std::size_t j = 0; j < _changed.size(); ++j) {
        if (j + EntriesAhead < _changed.size())
            __builtin_prefetch(&*_live[_changed[j + EntriesAhead].slot].entry);
        if (j + KeysAhead < _changed.size()) {
            const auto& entry = *_live[_changed[j + KeysAhead].slot].entry;
            __builtin_prefetch(entry.first.data());
            if (entry.second.cached != _cache.end())
                __builtin_prefetch(&*entry.second.cached);
        }
        Live& live = _live[_changed[j].slot];
        Store(live);
        live.digest = _changed[j].digest;
    }
}

std::string MultipleItemsStorageBase::GetSaveData()
{
    CacheCaptured();
    return SerializedCache();
}

void MultipleItemsStorageBase::Document::TakeChanges()
{
    std::vector<Member> taken;
    {
        std::lock_guard lock(mutex);
        if (loaded) {
            members = std::move(*loaded);
            loaded.reset();
        }
        taken.swap(changes);
    }
    for (auto& change : taken) {
        const auto found = members.find(change.Key());
        if (change.IsRemoval()) {
            if (found != members.end())
                members.erase(found);
        } else if (found == members.end()) {
            members.emplace(change.Key(), std::move(change));
        } else {
            // The node's key views the replaced member's block; it must view the new one's.
            const auto next = std::next(found);
            auto node = members.extract(found);
            node.key() = change.Key();
            node.mapped() = std::move(change);
            members.insert(next, std::move(node));
        }
    }
}

StorageBase::SaveSnapshot MultipleItemsStorageBase::TakeSaveSnapshot()
{
    CacheCaptured();
    {
        std::lock_guard lock(_document->mutex);
        if (_document->changes.empty())
            _document->changes.swap(_unsent);
        else
            std::move(_unsent.begin(), _unsent.end(), std::back_inserter(_document->changes));
    }
    _unsent.clear();
    // Runs on the writer thread, the only one that touches the document's members. A save
    // that coalesced into this one handed its changes over all the same.
    return [document = _document, useGzip = UseGzip()](std::string& text) {
        document->TakeChanges();
        Serialize(document->members, useGzip, text);
    };
}

std::string MultipleItemsStorageBase::SerializedCache() const
{
    std::string out;
    Serialize(_cache, UseGzip(), out);
    return out;
}

template <typename Map>
void MultipleItemsStorageBase::Serialize(const Map& members, bool useGzip, std::string& out)
{
    // Each member's text holds its name already escaped: the document is the texts joined.
    out.push_back('{');
    bool first = true;
    for (const auto& entry : members) {
        if (!first)
            out.push_back(',');
        first = false;
        out.append(entry.second.Text());
    }
    out.push_back('}');
    if (!useGzip)
        out = nlohmann::json::parse(out).dump(2);
}

} // namespace Orvane::StorageSystem
