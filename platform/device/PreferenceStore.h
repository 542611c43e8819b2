#pragma once

#include "platform/device/BackgroundWriter.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

namespace Platform {

// The device's key-value preference store: int, float and string values in one file.
// Loaded once at construction; Set/Delete change memory only. RequestSave() has the file
// written off the main thread, at most once per frame; Save() writes it at once. Every write
// is atomic (temp file, flush, rename, folder flush), so a crash at any moment leaves a
// complete earlier or current state. Unsaved changes are written when the store is destroyed.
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
    // The stored value, or none when the key is missing or holds another type: no default
    // can be mistaken for a stored value.
    std::optional<int> FindInt(const std::string& key) const;
    std::optional<std::string> FindString(const std::string& key) const;

    // Keys and string values must be valid UTF-8 (std::invalid_argument otherwise).
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Has the file written with this state or a later one, in order, on the writer thread:
    // at the end of the frame when a loop runs on this thread, so a frame writes it once;
    // at once otherwise. A failed write is logged and the changes stay pending.
    void RequestSave();
    // Returns once the writes already handed to the writer thread are done (a write booked
    // for the end of the frame is handed over when the frame ends): true when the file then
    // holds what they wrote, false when the last write failed (its changes stay pending).
    [[nodiscard]] bool WaitForWrites();

    // Writes the file now when something changed and returns when it is on disk; false (and
    // an engine-log error) when the write failed, in which case the previous file is
    // untouched and the changes stay pending.
    bool Save();

    const std::filesystem::path& FilePath() const { return _filePath; }

private:
    using Value = std::variant<int, float, std::string>;

    void Load();
    template <typename T>
    std::optional<T> Find(const std::string& key) const;
    void Set(const std::string& key, Value value);
    void Changed() { ++_version; }
    bool WriteCurrentState();
    void PostWrite();
    void RunFrameRequest();

    std::filesystem::path _filePath;
    mutable std::mutex _mutex;
    std::map<std::string, Value> _values;
    // Changes count up; the file holds `_savedVersion`. Guarded by `_mutex`.
    std::uint64_t _version = 0;
    std::uint64_t _savedVersion = 0;
    // Whether the last write, from either thread, failed. Guarded by `_mutex`.
    bool _lastWriteFailed = false;
    // Held for a whole write, so writes from the writer thread and Save() never interleave
    // and the file's versions follow each other in order.
    std::mutex _writeMutex;
    // Main thread only: a write is booked for the end of this frame.
    bool _frameRequestPending = false;
    std::shared_ptr<PreferenceStore*> _self = std::make_shared<PreferenceStore*>(this);
    // Last, so that it is joined before anything its jobs use goes.
    BackgroundWriter _writer;
};

} // namespace Platform
