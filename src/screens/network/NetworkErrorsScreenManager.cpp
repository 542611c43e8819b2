/*
 * Routes the error events of both back-end clients into one popup. Initialize connects the two
 * events and Dispose disconnects them; in between, each failure's status goes through
 * ShowRequestErrorPopup.
 */
#include "src/screens/network/NetworkErrorsScreenManager.h"

#include "src/backend/client/Client.h"
#include "src/screens/network/FailedRequestPopup.h"

namespace Orvane::Network {

NetworkErrorsScreenManager::NetworkErrorsScreenManager(Client& client, Ugmc::IUgmcClient& ugmcClient,
                                                       IScreenManager& screenManager)
    : _client(client), _ugmcClient(ugmcClient), _screenManager(screenManager)
{
}

void NetworkErrorsScreenManager::Initialize()
{
    _clientSubscription =
        _client.OnShowRequestErrorPopup().Subscribe([this](int status) { ShowRequestErrorPopup(status); });
    _ugmcSubscription =
        _ugmcClient.OnShowRequestErrorPopup().Subscribe([this](int status) { ShowRequestErrorPopup(status); });
}

void NetworkErrorsScreenManager::Dispose()
{
    _clientSubscription.Reset();
    _ugmcSubscription.Reset();
}

void NetworkErrorsScreenManager::ShowRequestErrorPopup(int statusCode)
{
    // The first failure wins: if 500 opened the popup, a 503 that follows is dropped and the texts
    // stay those of 500.
    if (_screenManager.HasScreen<FailedRequestPopup>())
        return;
    if (FailedRequestPopup* popup = _screenManager.CreateScreen<FailedRequestPopup>()) {
        // The popup keeps plain pointers to these services, so they must outlive it.
        popup->SetServices(_client, *this, _ugmcClient);
        popup->Initialize(statusCode);
    }
}

} // namespace Orvane::Network
