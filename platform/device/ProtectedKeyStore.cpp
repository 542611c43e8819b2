/*
 * Keeps text values in memory and mirrors them to one JSON file that only its owner may read or
 * write. The constructor loads the file once, and Read answers from memory afterwards. Write and
 * Delete build the changed map aside, persist it and take it over only on success, so a failed
 * write leaves memory as it was. One mutex is held through the disk write, which puts changes in
 * order and makes a concurrent Read wait.
 */
#include "platform/device/ProtectedKeyStore.h"

#include "platform/device/AtomicFile.h"
#include "platform/runtime/EngineLog.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <sys/stat.h>

namespace Platform {

namespace {

using nlohmann::json;

constexpr mode_t OwnerOnly = 0600;

void RequireUtf8(const std::string& text, const char* what)
{
    try {
        (void)json(text).dump();
    } catch (const json::exception&) {
        // Never the text itself: it may be a secret.
        throw std::invalid_argument(std::string("ProtectedKeyStore: ") + what + " is not valid UTF-8");
    }
}

} // namespace

ProtectedKeyStore::ProtectedKeyStore(std::filesystem::path filePath) : _filePath(std::move(filePath))
{
    const std::optional<std::string> content = ReadWholeFile(_filePath);
    if (!content)
        return;
    // An older file may have been created with a wider mode.
    ::chmod(_filePath.c_str(), OwnerOnly);
    try {
        const json root = json::parse(*content);
        // Filled aside, so a bad entry leaves the store empty rather than partly loaded. A root
        // without "values" makes at() throw and counts as damaged too.
        std::map<std::string, std::string> values;
        for (const auto& [key, value] : root.at("values").items())
            values[key] = value.get<std::string>();
        _values = std::move(values);
    } catch (const std::exception&) {
        // Kept aside (still owner-only) so the next write does not destroy what may be recovered.
        const std::filesystem::path aside = _filePath.string() + ".damaged";
        // Receives a copy failure, which is ignored, so the constructor does not throw for it.
        std::error_code ec;
        std::filesystem::copy_file(_filePath, aside, std::filesystem::copy_options::overwrite_existing, ec);
        ::chmod(aside.c_str(), OwnerOnly);
        // The parser's message may quote the content, so it is left out.
        EngineLog::LogError("Unable to read the protected key store " + _filePath.filename().string() +
                            ", starting empty");
    }
}

std::optional<std::string> ProtectedKeyStore::Read(const std::string& key) const
{
    std::lock_guard lock(_mutex);
    const auto it = _values.find(key);
    if (it == _values.end())
        return std::nullopt;
    return it->second;
}

bool ProtectedKeyStore::Write(const std::string& key, const std::string& value)
{
    RequireUtf8(key, "key");
    RequireUtf8(value, "value");
    std::lock_guard lock(_mutex);
    // Costs a copy of the whole map per change, but leaves nothing to undo when Persist fails.
    std::map<std::string, std::string> next = _values;
    next[key] = value;
    if (!Persist(next))
        return false;
    _values = std::move(next);
    return true;
}

bool ProtectedKeyStore::Delete(const std::string& key)
{
    std::lock_guard lock(_mutex);
    // The key is already absent, so this is a success and needs no disk write.
    if (!_values.contains(key))
        return true;
    std::map<std::string, std::string> next = _values;
    next.erase(key);
    if (!Persist(next))
        return false;
    _values = std::move(next);
    return true;
}

// Callers hold `_mutex`, which also keeps two writes of the same file apart.
bool ProtectedKeyStore::Persist(const std::map<std::string, std::string>& values) const
{
    const json root = {{"values", values}};
    std::string error;
    if (!WriteFileAtomically(_filePath, root.dump(), OwnerOnly, &error)) {
        EngineLog::LogError("Unable to save the protected key store: " + error);
        return false;
    }
    return true;
}

} // namespace Platform
