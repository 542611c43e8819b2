#pragma once

#include "platform/runtime/Event.h"

namespace Orvane::Ugmc {

// The community back end's client, as far as the failed-request popup uses it.
class IUgmcClient {
public:
    virtual ~IUgmcClient() = default;

    // Raised with the status code of a failed community call that asked for the popup.
    virtual Platform::Event<int>& OnShowRequestErrorPopup() = 0;
    // Raises the community client's own retry event.
    virtual void InvokeOnReloadFailedRequests() = 0;
};

} // namespace Orvane::Ugmc
