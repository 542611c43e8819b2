#pragma once

#include "platform/runtime/Event.h"

#include <optional>
#include <string>

namespace Orvane {

// The "server_url_config" remote record's values.
struct ServerUrlOverride {
    bool isEnabled = false;
    std::string backendApiUrl;
};

// The game-balance service as far as the server endpoints read it.
class IServerUrlConfigProvider {
public:
    virtual ~IServerUrlConfigProvider() = default;

    // Whether its start has already completed successfully.
    virtual bool IsInitializedSuccessfully() const = 0;
    // Raised once its start has completed.
    virtual Platform::Event<>& OnInitialized() = 0;
    // The record of "server_url_config", absent when there is none.
    virtual std::optional<ServerUrlOverride> GetServerUrlConfig() = 0;
};

} // namespace Orvane
