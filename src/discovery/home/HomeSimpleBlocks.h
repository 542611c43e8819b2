#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/runtime/Handler.h"
#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "src/backend/records/LibraryToonResource.h"
#include "src/backend/records/RecordList.h"
#include "src/backend/records/ToonTypeFlags.h"
#include "src/backend/records/responses/GetUsersLibraryResponse.h"
#include "src/backend/requests/RequestWrapper.h"
#include "src/discovery/home/HomeCardsRow.h"
#include "src/screens/tabs/ITabFocusEventsListener.h"

namespace Platform {
class Button;
class Node;
} // namespace Platform
namespace Orvane {
class IScreenManager;
struct AppExternalUrlsConfig;
} // namespace Orvane
namespace Orvane::Config {
class GameBalanceController;
}
namespace Orvane::Localization {
class ILocalizationManager;
}
namespace Orvane::Login {
class ILoginController;
class UserProfile;
} // namespace Orvane::Login
namespace Orvane::Network {
class Client;
}
namespace Orvane::Protocol {
class GetUsersLibraryRequest;
class UpdateProgressRequestV2;
} // namespace Orvane::Protocol
namespace Orvane::UI {
class UrlButton;
}

namespace Orvane::Discovery {

// The reader's most recently opened titles at the top of a feed. Reading and account changes
// only mark it stale: it reloads when its category next gains focus, or after five minutes.
class HomeTabContinueReading : public Platform::Component, public ITabFocusEventsListener {
public:
    static constexpr std::string_view LogChannel = "HomeTabContinueReading";
    static constexpr double ReloadIntervalSeconds = 300;
    static constexpr std::string_view SortLastOpened = "-lastOpened";

    struct Parts {
        Platform::Node* listContent = nullptr;
        std::string cardTemplate;
        Platform::Button* seeAllButton = nullptr;
        Protocol::ToonTypeFlags typeFilter = Protocol::ToonTypeFlags::Comic;
    };
    void SetParts(Parts parts) { _parts = std::move(parts); }

    void Inject(Platform::Container& container) override;
    void Start() override;
    void OnDestroy() override;
    void OnTabFocusEnter() override;
    void OnTabFocusLeave() override { }

    const std::shared_ptr<Protocol::GetUsersLibraryRequest>& Request() const { return _request; }
    const HomeCardsRow<Protocol::LibraryToonResource>* Row() const { return _row.get(); }
    bool RefreshOnFocusEnter() const { return _refreshOnFocusEnter; }
    // A request was sent and its outcome has not come yet.
    bool IsLoading() const { return _isLoading; }

private:
    static double Now();
    void SetShown(bool shown);
    void OnResponseOrNull(const std::shared_ptr<Protocol::GetUsersLibraryResponse>& response);
    void OnReadingProgressUpdate(Protocol::UpdateProgressRequestV2&) { _refreshOnFocusEnter = true; }
    void OpenRecentlyViewed();

    Parts _parts;
    Platform::Container* _container = nullptr;
    Network::Client* _client = nullptr;
    Localization::ILocalizationManager* _localizationManager = nullptr;
    IScreenManager* _screenManager = nullptr;
    Config::GameBalanceController* _gameBalanceController = nullptr;
    Login::ILoginController* _loginController = nullptr;
    std::unique_ptr<HomeCardsRow<Protocol::LibraryToonResource>> _row;
    std::shared_ptr<Protocol::GetUsersLibraryRequest> _request;
    std::unique_ptr<Protocol::RequestWrapper<Protocol::GetUsersLibraryResponse>> _requestWrapper;
    Protocol::RecordList<Protocol::LibraryToonResource> _toons;
    Platform::Handler<Protocol::UpdateProgressRequestV2&> _progressListener;
    bool _listeningToProgress = false;
    bool _refreshOnFocusEnter = false;
    bool _isLoading = false;
    double _lastReloadTime = 0;
    Platform::Subscription _response;
    Platform::Subscription _loginStatus;
    Platform::Subscription _seeAllClick;
};

// Opens the service's web version, with the account's id when the configuration asks for it.
class HomeTabGoWebBlockComponent : public Platform::Component {
public:
    static constexpr std::string_view LogChannel = "HomeTabGoWebBlockComponent";
    static constexpr std::string_view ConfigKey = "app_external_urls_config";

    void SetUrlButton(UI::UrlButton* urlButton) { _urlButton = urlButton; }

    void Inject(Platform::Container& container) override;
    void Start() override;
    void OnDestroy() override { _userChanged.Reset(); }

    // The address for the account id: the parameter joins an existing query with "&", and its
    // name and value are percent-encoded.
    static std::string Link(const AppExternalUrlsConfig& config, int userId);

private:
    void SetLink();

    UI::UrlButton* _urlButton = nullptr;
    Config::GameBalanceController* _gameBalanceController = nullptr;
    Login::UserProfile* _userProfile = nullptr;
    Platform::Subscription _userChanged;
};

// A banner whose tap shows an information popup with one closing button.
class HomeTabInfoBanner : public Platform::Component {
public:
    struct Parts {
        Platform::Button* button = nullptr;
        std::string infoHeaderKey;
        std::string infoDescriptionKey;
        std::string buttonKey = "ok_btn";
        std::string analyticsScreenId;
    };
    void SetParts(Parts parts) { _parts = std::move(parts); }

    void Inject(Platform::Container& container) override;
    void Start() override;
    void OnDestroy() override { _click.Reset(); }

    void ShowPopup();

private:
    Parts _parts;
    IScreenManager* _screenManager = nullptr;
    Platform::Subscription _click;
};

} // namespace Orvane::Discovery
