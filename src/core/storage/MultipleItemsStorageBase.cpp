#include "src/core/storage/MultipleItemsStorageBase.h"

#include <algorithm>
#include <iterator>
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
        if (!type.read(stored->second, record.get(), error)) {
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
    if (const auto entry = _cache.find(key); entry != _cache.end())
        Erase(entry);
}

void MultipleItemsStorageBase::Erase(Texts::iterator entry)
{
    _unsent.push_back({entry->first, std::nullopt});
    _cache.erase(entry);
}

void MultipleItemsStorageBase::DeleteSaveIfContains(std::string_view postfix)
{
    if (IsBlank(postfix))
        return;
    // Records created since the last save live only in `_captured`; they go too, or the save
    // below would write them back.
    for (auto it = _captured.begin(); it != _captured.end();)
        it = EndsWith(it->first, postfix) ? _captured.erase(it) : std::next(it);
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
    _captured.clear();
    _unsent.clear();
}

bool MultipleItemsStorageBase::ContainsKey(std::string_view key) const
{
    return _cache.find(key) != _cache.end() || _captured.find(key) != _captured.end();
}

bool MultipleItemsStorageBase::ApplyLoadedData(std::string_view data, std::string& error)
{
    Texts loaded;
    try {
        Json::JsonReader reader(data);
        if (reader.Empty() || reader.Peek() != Json::JsonKind::Object) {
            error = "the storage text is not a JSON object";
            return false;
        }
        reader.ForEachMember([&](std::string_view name) {
            std::string key(name);
            loaded.insert_or_assign(std::move(key), std::string(reader.SkipRaw()));
        });
        reader.ExpectEnd();
    } catch (const std::exception& exception) {
        error = exception.what();
        return false;
    }
    {
        std::lock_guard lock(_document->mutex);
        _document->loaded = loaded;
        _document->changes.clear();
    }
    _unsent.clear();
    _cache = std::move(loaded);
    return true;
}

void MultipleItemsStorageBase::SetCached(const std::string& key, std::string_view json)
{
    const auto [entry, added] = _cache.try_emplace(key);
    if (!added && entry->second == json)
        return;
    entry->second.assign(json);
    _unsent.push_back({key, entry->second});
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

std::string MultipleItemsStorageBase::GetSaveData()
{
    CacheCaptured();
    return SerializedCache();
}

void MultipleItemsStorageBase::Document::TakeChanges()
{
    std::vector<Change> taken;
    {
        std::lock_guard lock(mutex);
        if (loaded) {
            texts = std::move(*loaded);
            loaded.reset();
        }
        taken.swap(changes);
    }
    for (auto& change : taken) {
        if (change.json)
            texts.insert_or_assign(std::move(change.key), std::move(*change.json));
        else
            texts.erase(change.key);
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
    // Runs on the writer thread, the only one that touches the document's texts. A save that
    // coalesced into this one handed its changes over all the same.
    return [document = _document, useGzip = UseGzip()]() {
        document->TakeChanges();
        return Serialize(document->texts, useGzip);
    };
}

std::string MultipleItemsStorageBase::SerializedCache() const
{
    return Serialize(_cache, UseGzip());
}

std::string MultipleItemsStorageBase::Serialize(const Texts& texts, bool useGzip)
{
    std::size_t size = 2;
    for (const auto& [key, json] : texts)
        size += key.size() + json.size() + 4;
    std::string out;
    out.reserve(size + size / 8);
    Json::JsonWriter writer(out);
    writer.BeginObject();
    for (const auto& [key, json] : texts) {
        writer.Name(key);
        writer.Raw(json);
    }
    writer.EndObject();
    if (useGzip)
        return out;
    return nlohmann::json::parse(out).dump(2);
}

} // namespace Orvane::StorageSystem
