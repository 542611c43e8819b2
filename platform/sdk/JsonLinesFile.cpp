#include "platform/sdk/JsonLinesFile.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace Platform::Sdk {

namespace {

constexpr std::chrono::milliseconds WriterRest{4};

std::string ToLine(const nlohmann::json& entry)
{
    return entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

} // namespace

JsonLinesFile::JsonLinesFile(std::filesystem::path file, JsonLinesWrite mode) : _file(std::move(file)), _mode(mode)
{
    std::error_code ec;
    if (_file.has_parent_path())
        std::filesystem::create_directories(_file.parent_path(), ec);
    if (_mode == JsonLinesWrite::Background)
        _writer = std::thread([this] { WriterLoop(); });
}

JsonLinesFile::~JsonLinesFile()
{
    if (!_writer.joinable())
        return;
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_one();
    _writer.join();
}

std::string JsonLinesFile::UtcTimestamp()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

bool JsonLinesFile::Append(nlohmann::json entry)
{
    entry["time"] = UtcTimestamp();
    // Serialised by the caller: the writer then only frees one text per entry, so the two
    // threads never contend for the allocator over the entry's parts.
    std::string line = ToLine(entry);
    if (_mode == JsonLinesWrite::Background) {
        bool wake = false;
        {
            std::lock_guard lock(_mutex);
            // A writer that is writing or resting comes back for the new line by itself.
            wake = _pending.empty() && !_writing && !_resting;
            _pending.push_back(std::move(line));
        }
        if (wake)
            _wake.notify_one();
        return true;
    }
    std::lock_guard lock(_mutex);
    return WriteLines(line);
}

bool JsonLinesFile::WriteLines(const std::string& lines)
{
    // Opened per write so that the file stays complete however the process ends.
    std::FILE* out = std::fopen(_file.c_str(), "ab");
    if (!out)
        return false;
    const bool written = std::fwrite(lines.data(), 1, lines.size(), out) == lines.size();
    return std::fclose(out) == 0 && written;
}

void JsonLinesFile::Flush()
{
    if (_mode != JsonLinesWrite::Background)
        return;
    std::unique_lock lock(_mutex);
    ++_flushWaiters;
    _wake.notify_one();
    _drained.wait(lock, [this] { return _pending.empty() && !_writing; });
    --_flushWaiters;
}

void JsonLinesFile::WriterLoop()
{
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stopping || !_pending.empty(); });
        if (_pending.empty()) {
            // Stopping with nothing left: everything queued is written.
            return;
        }
        std::deque<std::string> batch;
        batch.swap(_pending);
        _writing = true;
        lock.unlock();
        std::string lines;
        for (const std::string& line : batch)
            lines += line;
        WriteLines(lines);
        lock.lock();
        _writing = false;
        if (_pending.empty())
            _drained.notify_all();
        // A short rest lets the lines logged meanwhile go out in one write, and spares the
        // loggers a wake-up call per line; a flush or the end cuts it short.
        _resting = true;
        _wake.wait_for(lock, WriterRest, [this] { return _stopping || _flushWaiters > 0; });
        _resting = false;
    }
}

} // namespace Platform::Sdk
