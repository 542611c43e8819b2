/*
 * Dresses a universal popup for the status of a failed request and, when its button is pressed,
 * raises a reload event on each of the three services it was handed. SetServices and Initialize
 * store what the click later reads, so both belong right after the popup is created.
 */
#include "src/screens/network/FailedRequestPopup.h"

#include "src/backend/client/Client.h"
#include "src/screens/network/NetworkErrorsScreenManager.h"

#include <string>

namespace Orvane {

void FailedRequestPopup::SetServices(Network::Client& client,
                                     Network::NetworkErrorsScreenManager& networkErrorsScreenManager,
                                     Ugmc::IUgmcClient& ugmcClient)
{
    _client = &client;
    _networkErrorsScreenManager = &networkErrorsScreenManager;
    _ugmcClient = &ugmcClient;
}

void FailedRequestPopup::Initialize(int statusCode)
{
    _statusCode = statusCode;
    // Just 503 gets the texts and analytics id for an unavailable server; 500, 404 and -1 share
    // the general ones.
    const bool unavailable = statusCode == 503;
    EnableHeaderText(unavailable ? "server_unavailable_title" : "oops_popup");
    EnableBodyText(unavailable ? "server_unavailable_subtitle" : "no_connection_popup");
    AddTextButton(
        UniversalPopupButtonType::YesTextButton, unavailable ? "got_it_btn" : "ok_btn", [this] { OnButtonClick(); },
        true);
    AddAnalyticsScreenId(unavailable ? "service_unavailable_popup" : "error_popup");
}

void FailedRequestPopup::Start()
{
    AddImage(UniversalPopupImageType::Warning);
    SetActiveCloseButton(false);
}

void FailedRequestPopup::OnButtonClick()
{
    // SetServices sets the three pointers together, so a null _client means the other two are null
    // as well and nothing may be raised.
    if (_statusCode == Network::Client::NotFoundStatusCode || !_client)
        return;
    _client->InvokeOnReloadFailedRequests();
    _networkErrorsScreenManager->InvokeReloadFailedRequests();
    _ugmcClient->InvokeOnReloadFailedRequests();
}

void FailedRequestPopup::RegisterTemplate(Platform::TemplateRegistry& templates)
{
    templates.Register(std::string(TemplatePath), [](Platform::Node& root) {
        root.SetName(std::string(ScreenType));
        BuildView(root, root.AddComponent<FailedRequestPopup>());
    });
}

} // namespace Orvane
