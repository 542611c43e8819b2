#pragma once

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Task.h"
#include "src/backend/client/GenericListeners.h"
#include "src/backend/client/HttpMethod.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Orvane::Protocol {

using RequestHeader = std::pair<std::string, std::string>;
using RequestHeaders = std::vector<RequestHeader>;

// What a completed call gives back: the HTTP status and the response body text.
struct NetworkResponse {
    int statusCode = 0;
    std::string text;
};

// A sender of back-end calls, with the retry event of its failed calls and the global
// listeners that watch its traffic by payload type.
class INetworkClient {
public:
    virtual ~INetworkClient() = default;

    // Raised when the user asked to re-send failed calls.
    virtual Platform::Event<>& OnReloadFailedRequests() = 0;

    // url: path and query, starting with "/". An override of "" sends no authorization.
    virtual Platform::Task<NetworkResponse> SendRequest(Network::HttpMethod method, std::string url,
                                                        RequestHeaders headers, bool showPopupOnFailure,
                                                        Platform::CancellationToken token,
                                                        std::optional<std::string> backendTokenOverride,
                                                        std::optional<std::string> body) = 0;

    // Cancelled when the client goes away: a send resumed from a worker checks it before it
    // touches the client again.
    virtual Platform::CancellationToken Lifetime() const { return Platform::CancellationToken::None(); }

    template <class T>
    void InvokeGlobalRequestListeners(T& request)
    {
        GlobalRequestListeners().TryInvoke(request);
    }
    template <class T>
    void InvokeGlobalResponseListeners(T& response)
    {
        GlobalResponseListeners().TryInvoke(response);
    }

protected:
    virtual Utils::GenericListeners& GlobalRequestListeners() = 0;
    virtual Utils::GenericListeners& GlobalResponseListeners() = 0;
};

} // namespace Orvane::Protocol
