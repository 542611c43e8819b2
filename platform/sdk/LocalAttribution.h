#pragma once

#include "platform/sdk/IAttribution.h"
#include "platform/sdk/JsonLinesFile.h"

#include <filesystem>

namespace Platform::Sdk {

// Install attribution that keeps the in-app events it would send as JSON lines in a file:
// {"time", "kind":"event", "name", "values":{...}} with an absent value as null. Written by
// the file's own thread, so sending never waits for the disk; Flush waits for what was sent.
class LocalAttribution : public IAttribution {
public:
    explicit LocalAttribution(std::filesystem::path file);

    void SendEvent(const std::string& name, const AttributionEventValues& values) override;

    const std::filesystem::path& FilePath() const { return _file.FilePath(); }
    void Flush() { _file.Flush(); }

private:
    JsonLinesFile _file;
};

} // namespace Platform::Sdk
