#pragma once

#include "src/backend/client/IGameClient.h"
#include "src/core/time/IPingRequestSender.h"

namespace Orvane::Network {

// Sends the connectivity check's ping through the content back end's client.
class ClientPingSender : public IPingRequestSender {
public:
    explicit ClientPingSender(Protocol::IGameClient& client) : _client(client) { }

    Platform::Task<int> SendPingAsync(bool showPopupOnFailure, Platform::CancellationToken token) override;

private:
    Protocol::IGameClient& _client;
};

} // namespace Orvane::Network
