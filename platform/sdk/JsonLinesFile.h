#pragma once

#include <filesystem>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

namespace Platform::Sdk {

// Appends one JSON object per line, stamped with the UTC time; thread-safe. Texts that are
// not valid UTF-8 are written with replacement characters rather than lost.
class JsonLinesFile {
public:
    explicit JsonLinesFile(std::filesystem::path file);

    bool Append(nlohmann::json entry);
    const std::filesystem::path& FilePath() const { return _file; }

    static std::string UtcTimestamp();

private:
    std::filesystem::path _file;
    std::mutex _mutex;
};

} // namespace Platform::Sdk
