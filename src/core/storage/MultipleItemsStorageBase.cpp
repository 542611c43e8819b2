#include "src/core/storage/MultipleItemsStorageBase.h"

#include <algorithm>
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

} // namespace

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
    auto record = type.create();
    if (const auto stored = _cache.find(key); stored != _cache.end()) {
        if (!type.read(stored->second->json, record.get(), error)) {
            // The stored JSON stays as it is; the owner decides what to do without it.
            Vessik::LogError("StorageError: " + error, LogChannel);
            return nullptr;
        }
    }
    void* raw = record.get();
    _captured.emplace(std::move(key), Captured{std::move(record), &type, nullptr});
    type.onLoad(raw);
    return raw;
}

void MultipleItemsStorageBase::RemoveRecord(const StorageRecordType& type, std::string_view postfix)
{
    std::string key(type.name);
    key.append(postfix);
    _captured.erase(key);
    if (_cache.erase(key) > 0)
        _entries.reset();
}

void MultipleItemsStorageBase::DeleteSaveIfContains(std::string_view postfix)
{
    if (IsBlank(postfix))
        return;
    // Records created since the last save live only in `_captured`; they go too, or the save
    // below would write them back.
    for (auto it = _captured.begin(); it != _captured.end();)
        it = EndsWith(it->first, postfix) ? _captured.erase(it) : std::next(it);
    for (auto it = _cache.begin(); it != _cache.end();)
        it = EndsWith(it->first, postfix) ? _cache.erase(it) : std::next(it);
    _entries.reset();
    Save();
}

void MultipleItemsStorageBase::DeleteData()
{
    StorageBase::DeleteData();
    _cache.clear();
    _captured.clear();
    _entries.reset();
}

bool MultipleItemsStorageBase::ContainsKey(std::string_view key) const
{
    return _cache.find(key) != _cache.end() || _captured.find(key) != _captured.end();
}

bool MultipleItemsStorageBase::ApplyLoadedData(std::string_view data, std::string& error)
{
    std::map<std::string, std::shared_ptr<const Entry>, std::less<>> loaded;
    try {
        Json::JsonReader reader(data);
        if (reader.Peek() != Json::JsonKind::Object) {
            error = "the storage text is not a JSON object";
            return false;
        }
        reader.BeginObject();
        std::string_view name;
        while (reader.NextMember(name)) {
            std::string key(name);
            auto entry = std::make_shared<const Entry>(Entry{key, std::string(reader.SkipRaw())});
            loaded.insert_or_assign(std::move(key), std::move(entry));
        }
        reader.ExpectEnd();
    } catch (const std::exception& exception) {
        error = exception.what();
        return false;
    }
    _cache = std::move(loaded);
    _entries.reset();
    return true;
}

void MultipleItemsStorageBase::SetCached(const std::string& key, std::string json)
{
    auto& slot = _cache[key];
    if (slot && slot->json == json)
        return;
    slot = std::make_shared<const Entry>(Entry{key, std::move(json)});
    _entries.reset();
}

void MultipleItemsStorageBase::CacheCaptured()
{
    for (auto& [key, captured] : _captured) {
        const StorageRecordType& type = *captured.type;
        type.onSave(captured.record.get());
        // A record's cache entry goes only together with the record, so an unchanged record
        // still has its text there.
        if (captured.saved && type.same(captured.record.get(), captured.saved.get()))
            continue;
        _scratch.clear();
        type.write(captured.record.get(), _scratch);
        SetCached(key, _scratch);
        captured.saved = type.copy(captured.record.get());
    }
}

std::shared_ptr<const MultipleItemsStorageBase::Entries> MultipleItemsStorageBase::CurrentEntries()
{
    if (!_entries) {
        auto entries = std::make_shared<Entries>();
        entries->reserve(_cache.size());
        for (const auto& [key, entry] : _cache)
            entries->push_back(entry);
        _entries = std::move(entries);
    }
    return _entries;
}

std::string MultipleItemsStorageBase::GetSaveData()
{
    CacheCaptured();
    return SerializedCache();
}

StorageBase::SaveSnapshot MultipleItemsStorageBase::TakeSaveSnapshot()
{
    CacheCaptured();
    return [entries = CurrentEntries(), useGzip = UseGzip()]() { return Serialize(*entries, useGzip); };
}

std::string MultipleItemsStorageBase::SerializedCache() const
{
    Entries entries;
    entries.reserve(_cache.size());
    for (const auto& [key, entry] : _cache)
        entries.push_back(entry);
    return Serialize(entries, UseGzip());
}

std::string MultipleItemsStorageBase::Serialize(const Entries& entries, bool useGzip)
{
    std::size_t size = 2;
    for (const auto& entry : entries)
        size += entry->key.size() + entry->json.size() + 4;
    std::string out;
    out.reserve(size + size / 8);
    Json::JsonWriter writer(out);
    writer.BeginObject();
    for (const auto& entry : entries) {
        writer.Name(entry->key);
        writer.Raw(entry->json);
    }
    writer.EndObject();
    if (useGzip)
        return out;
    return nlohmann::json::parse(out).dump(2);
}

} // namespace Orvane::StorageSystem
