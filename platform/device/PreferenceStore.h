#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <variant>

namespace Platform {

// The device's key-value preference store: int, float and string values in one file.
// Loaded once at construction; Set/Delete change memory only, Save() writes the file
// atomically (temp file, flush, rename), so a crash mid-write keeps the previous file.
// Unsaved changes are also written when the store is destroyed.
// A key holds one value: a Set of another type replaces it, and a Get of another type than
// the stored one returns the default. A damaged file is reported once through the engine log
// and treated as empty (the damaged file is kept aside as "<file>.damaged").
class PreferenceStore {
public:
    explicit PreferenceStore(std::filesystem::path filePath);
    ~PreferenceStore();

    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;

    // Keys and string values must be valid UTF-8 (std::invalid_argument otherwise).
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes the file when something changed; false (and an engine-log error) when the
    // write failed, in which case the previous file is untouched and the changes stay pending.
    bool Save();

    const std::filesystem::path& FilePath() const { return _filePath; }

private:
    using Value = std::variant<int, float, std::string>;

    void Load();
    template <typename T>
    T Get(const std::string& key, T defaultValue) const;
    void Set(const std::string& key, Value value);

    std::filesystem::path _filePath;
    mutable std::mutex _mutex;
    std::map<std::string, Value> _values;
    bool _dirty = false;
};

} // namespace Platform
