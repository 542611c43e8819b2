/*
 * Sends one ping request and hands back the timestamp from its answer.
 */
#include "src/backend/identity/ClientPingSender.h"

#include "src/backend/requests/catalogue/GetPingRequest.h"

namespace Orvane::Network {

Platform::Task<int> ClientPingSender::SendPingAsync(bool showPopupOnFailure, Platform::CancellationToken token)
{
    // Lives in the coroutine's frame, so it stays valid while the send is awaited.
    Protocol::GetPingRequest request;
    request.showPopupOnFailure = showPopupOnFailure;
    Platform::Task<std::shared_ptr<Protocol::GetPingResponse>> sending = request.SendAsync(_client, token);
    std::shared_ptr<Protocol::GetPingResponse> response = co_await sending;
    co_return response->timestamp;
}

} // namespace Orvane::Network
