#include "platform/sdk/JsonLinesFile.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace Platform::Sdk {

JsonLinesFile::JsonLinesFile(std::filesystem::path file) : _file(std::move(file))
{
    std::error_code ec;
    if (_file.has_parent_path())
        std::filesystem::create_directories(_file.parent_path(), ec);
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
    const std::string line = entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::lock_guard lock(_mutex);
    // Opened per entry so that the file stays complete however the process ends.
    std::FILE* out = std::fopen(_file.c_str(), "ab");
    if (!out)
        return false;
    const bool written = std::fwrite(line.data(), 1, line.size(), out) == line.size();
    return std::fclose(out) == 0 && written;
}

} // namespace Platform::Sdk
