#include "platform/sdk/LocalAttribution.h"

namespace Platform::Sdk {

LocalAttribution::LocalAttribution(std::filesystem::path file) : _file(std::move(file), JsonLinesWrite::Background) { }

void LocalAttribution::SendEvent(const std::string& name, const AttributionEventValues& values)
{
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : values)
        json[key] = value ? nlohmann::json(*value) : nlohmann::json(nullptr);
    _file.Append({{"kind", "event"}, {"name", name}, {"values", std::move(json)}});
}

} // namespace Platform::Sdk
