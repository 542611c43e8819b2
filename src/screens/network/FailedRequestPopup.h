#pragma once

#include "platform/scene/TemplateRegistry.h"
#include "src/community/IUgmcClient.h"
#include "src/screens/UniversalPopup.h"

#include <string_view>

namespace Orvane {

namespace Network {
class Client;
class NetworkErrorsScreenManager;
} // namespace Network

// The popup of failed calls; its one button re-sends what failed, unless the status was 404.
// The error screens service that opens it hands it the clients whose failed calls it re-sends.
class FailedRequestPopup : public UniversalPopup {
public:
    static constexpr std::string_view ScreenType = "FailedRequestPopup";
    static constexpr std::string_view TemplatePath = "Popups/FailedRequestPopup";

    void SetServices(Network::Client& client, Network::NetworkErrorsScreenManager& networkErrorsScreenManager,
                     Ugmc::IUgmcClient& ugmcClient);
    void Initialize(int statusCode);
    void Start() override;
    void OnButtonClick();

    int StatusCode() const { return _statusCode; }

    // The popup's template: the popup on its root.
    static void RegisterTemplate(Platform::TemplateRegistry& templates);

private:
    Network::Client* _client = nullptr;
    Network::NetworkErrorsScreenManager* _networkErrorsScreenManager = nullptr;
    Ugmc::IUgmcClient* _ugmcClient = nullptr;
    int _statusCode = -1;
};

} // namespace Orvane
