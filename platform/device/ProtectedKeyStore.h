#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace Platform {

// Secret text values (tokens, account ids) by key, in their own file readable only by the
// user (mode 0600, also while it is being written). Every Write and Delete is saved at once,
// atomically. Values never reach any log; a damaged file is reported without its content,
// kept aside as "<file>.damaged" and treated as empty. Thread-safe.
class ProtectedKeyStore {
public:
    explicit ProtectedKeyStore(std::filesystem::path filePath);

    ProtectedKeyStore(const ProtectedKeyStore&) = delete;
    ProtectedKeyStore& operator=(const ProtectedKeyStore&) = delete;

    std::optional<std::string> Read(const std::string& key) const;
    // False when the file could not be written; the stored value then stays as it was.
    // Keys and values must be valid UTF-8 (std::invalid_argument otherwise).
    bool Write(const std::string& key, const std::string& value);
    bool Delete(const std::string& key);

    const std::filesystem::path& FilePath() const { return _filePath; }

private:
    bool Persist(const std::map<std::string, std::string>& values) const;

    std::filesystem::path _filePath;
    mutable std::mutex _mutex;
    std::map<std::string, std::string> _values;
};

} // namespace Platform
