#pragma once

#include "src/community/IUgmcClient.h"
#include "src/screens/UniversalPopup.h"

namespace Orvane {

namespace Network {
class Client;
class NetworkErrorsScreenManager;
} // namespace Network

// The popup of failed calls; its one button re-sends what failed, unless the status was 404.
class FailedRequestPopup : public UniversalPopup {
public:
    FailedRequestPopup(Network::Client& client, Network::NetworkErrorsScreenManager& networkErrorsScreenManager,
                       Ugmc::IUgmcClient& ugmcClient);

    void Initialize(int statusCode);
    void OnScreenStart() override;
    void OnButtonClick();

    int StatusCode() const { return _statusCode; }

private:
    Network::Client& _client;
    Network::NetworkErrorsScreenManager& _networkErrorsScreenManager;
    Ugmc::IUgmcClient& _ugmcClient;
    int _statusCode = -1;
};

} // namespace Orvane
