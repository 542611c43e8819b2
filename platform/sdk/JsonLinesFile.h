#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

namespace Platform::Sdk {

enum class JsonLinesWrite {
    // Each entry is on disk when Append returns.
    Immediate,
    // Append only queues the entry; a writer thread of the file writes it, so a caller on the
    // main thread never waits for the disk. Flush waits for what is queued.
    Background,
};

// Appends one JSON object per line, stamped with the UTC time; thread-safe. Texts that are
// not valid UTF-8 are written with replacement characters rather than lost.
class JsonLinesFile {
public:
    explicit JsonLinesFile(std::filesystem::path file, JsonLinesWrite mode = JsonLinesWrite::Immediate);
    ~JsonLinesFile();
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;

    // Immediate: whether the entry was written. Background: true once queued.
    bool Append(nlohmann::json entry);
    // Returns once every entry appended before the call is in the file (or failed to be).
    void Flush();
    const std::filesystem::path& FilePath() const { return _file; }

    static std::string UtcTimestamp();

private:
    bool WriteLines(const std::string& lines);
    void WriterLoop();

    std::filesystem::path _file;
    JsonLinesWrite _mode;
    std::mutex _mutex;
    // Background mode only.
    std::condition_variable _wake;
    std::condition_variable _drained;
    std::deque<std::string> _pending;
    bool _writing = false;
    bool _resting = false;
    int _flushWaiters = 0;
    bool _stopping = false;
    std::thread _writer;
};

} // namespace Platform::Sdk
