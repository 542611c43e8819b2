#pragma once

#include "platform/runtime/Event.h"
#include "src/backend/client/INetworkClient.h"

namespace Orvane::Ugmc {

// The community back end's client: the same transport shape as the content back end's, with
// the community token in place of the account's.
class IUgmcClient : public Protocol::INetworkClient {
public:
    // Raised with the status code of a failed community call that asked for the popup, or -1
    // when no response arrived.
    virtual Platform::Event<int>& OnShowRequestErrorPopup() = 0;
    // Raises OnReloadFailedRequests (the failed-request popup's retry).
    virtual void InvokeOnReloadFailedRequests() = 0;
};

} // namespace Orvane::Ugmc
