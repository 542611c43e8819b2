#include "platform/sdk/LocalAttribution.h"

namespace Platform::Sdk {

LocalAttribution::LocalAttribution(std::filesystem::path file) : _file(std::move(file), JsonLinesWrite::Background) { }

void LocalAttribution::SendEvent(const std::string& name, const AttributionEventValues& values)
{
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : values)
        json[key] = value ? nlohmann::json(*value) : nlohmann::json(nullptr);
    nlohmann::json entry = nlohmann::json::object();
    entry["kind"] = "event";
    entry["name"] = name;
    entry["values"] = std::move(json);
    _file.Append(std::move(entry));
}

} // namespace Platform::Sdk
