#pragma once

#include <map>
#include <optional>
#include <string>

namespace Platform::Sdk {

// Event values as the install-attribution SDK takes them: texts, a value may be absent.
using AttributionEventValues = std::map<std::string, std::optional<std::string>>;

// The install-attribution SDK's in-app events. Callable from any thread.
class IAttribution {
public:
    virtual ~IAttribution() = default;

    virtual void SendEvent(const std::string& name, const AttributionEventValues& values) = 0;
};

} // namespace Platform::Sdk
