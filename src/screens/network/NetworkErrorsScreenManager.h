#pragma once

#include "platform/di/IDisposable.h"
#include "platform/di/IInitializable.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "src/community/IUgmcClient.h"
#include "src/screens/IScreenManager.h"

namespace Orvane::Network {

class Client;

// Opens one failed-request popup at a time for failed calls of both back-end clients.
class NetworkErrorsScreenManager : public Platform::IInitializable, public Platform::IDisposable {
public:
    NetworkErrorsScreenManager(Client& client, Ugmc::IUgmcClient& ugmcClient, IScreenManager& screenManager);

    void Initialize() override;
    void Dispose() override;

    // Does nothing while a failed-request popup is on the stack.
    void ShowRequestErrorPopup(int statusCode);

    Platform::Event<>& ReloadFailedRequests() { return _reloadFailedRequests; }
    void InvokeReloadFailedRequests() { _reloadFailedRequests.Invoke(); }

private:
    Client& _client;
    Ugmc::IUgmcClient& _ugmcClient;
    IScreenManager& _screenManager;
    Platform::Event<> _reloadFailedRequests;
    Platform::Subscription _clientSubscription;
    Platform::Subscription _ugmcSubscription;
};

} // namespace Orvane::Network
