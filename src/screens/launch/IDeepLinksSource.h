#pragma once

#include "platform/runtime/Event.h"
#include "platform/runtime/Task.h"
#include "src/screens/launch/DeepLinkPayload.h"

#include <optional>

namespace Orvane {

// Where deep links come from: the one the app was launched with, and those that arrive while
// it runs.
class IDeepLinksSource {
public:
    virtual ~IDeepLinksSource() = default;

    virtual Platform::Event<const DeepLinkPayload&>& OnDeepLinkOpened() = 0;
    // The launch link, or no value.
    virtual Platform::Task<std::optional<DeepLinkPayload>> GetLaunchDeepLinkAsync() = 0;
    // The launch link has been acted on (or abandoned).
    virtual void CompleteDeferredDeeplinkProcessed(const std::optional<DeepLinkPayload>& payload) = 0;
};

} // namespace Orvane
