#pragma once

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Task.h"

namespace Orvane {

// Sends the back end's ping; kept apart from the connectivity check so that the
// application core does not depend on the back-end client.
class IPingRequestSender {
public:
    virtual ~IPingRequestSender() = default;
    // The back end's time in whole seconds since 1970-01-01 UTC; 0 when the answer had none.
    // A failed call throws.
    virtual Platform::Task<int> SendPingAsync(bool showPopupOnFailure, Platform::CancellationToken token) = 0;
};

} // namespace Orvane
