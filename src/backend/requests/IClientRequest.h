#pragma once

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Task.h"

#include <memory>
#include <optional>
#include <string>

namespace Orvane::Protocol {

// What holders and the paged loader keep of a request. The request must stay alive until
// a send it started has completed.
template <class TResponse, class TClient>
class IClientRequest {
public:
    virtual ~IClientRequest() = default;

    // Never gives null on success.
    virtual Platform::Task<std::shared_ptr<TResponse>>
    SendAsync(TClient& client, Platform::CancellationToken token = {},
              std::optional<std::string> backendTokenOverride = std::nullopt) = 0;

    virtual const std::optional<std::string>& Locale() const = 0;
    virtual void SetLocale(std::optional<std::string> locale) = 0;
};

} // namespace Orvane::Protocol
