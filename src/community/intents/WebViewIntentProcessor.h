#pragma once

#include "platform/di/IDisposable.h"
#include "platform/di/IInitializable.h"
#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Orvane {
class ChatHistoryDownloader;
class IScreenManager;
class NativeUiHelper;
class UniversalPopupHelper;
class WebViewService;
namespace Analytics {
class IAnalyticsController;
class ISharingManager;
} // namespace Analytics
namespace Localization {
class ILocalizationManager;
}
namespace Protocol {
class IGameClient;
}
namespace Series {
class ComicPageScreensManager;
}
namespace Ugmc {
class IUgmcFacade;
class UgmcSharingConfig;
} // namespace Ugmc
} // namespace Orvane

namespace Orvane {

// Carries out what community pages ask of the app: messages marked "ql-intent" with URL-style
// parameters after the first "?" (open a title, close or reload the web view, export a chat,
// share an invitation, sign in through the profile screen, go home).
class WebViewIntentProcessor final : public Platform::IInitializable, public Platform::IDisposable {
public:
    static constexpr std::string_view LogChannel = "WebViewIntentProcessor";
    static constexpr std::string_view QlIntent = "ql-intent";
    static constexpr std::string_view OpenContentIntent = "open_content";
    static constexpr std::string_view CloseIntent = "close";
    static constexpr std::string_view ReloadPageIntent = "reload_page_request";
    static constexpr std::string_view FileDownloadIntent = "file_download";
    static constexpr std::string_view ShareIntent = "share";
    static constexpr std::string_view LoginIntent = "login";
    static constexpr std::string_view HomeIntent = "home";
    static constexpr std::string_view ProfileScreenType = "ProfileScreen";

    struct Dependencies {
        WebViewService& webViewService;
        Analytics::ISharingManager& sharingManager;
        const Localization::ILocalizationManager& localizationManager;
        const Ugmc::UgmcSharingConfig& sharingConfig;
        UniversalPopupHelper& universalPopupHelper;
        Series::ComicPageScreensManager& comicPageScreensManager;
        Protocol::IGameClient& gameClient;
        IScreenManager& screenManager;
        Ugmc::IUgmcFacade& ugmcFacade;
        ChatHistoryDownloader& chatHistoryDownloader;
        NativeUiHelper& nativeUiHelper;
        Analytics::IAnalyticsController& analyticsController;
    };

    explicit WebViewIntentProcessor(Dependencies dependencies);
    ~WebViewIntentProcessor() override;
    WebViewIntentProcessor(const WebViewIntentProcessor&) = delete;
    WebViewIntentProcessor& operator=(const WebViewIntentProcessor&) = delete;

    void Initialize() override;
    void Dispose() override;

    // The pairs after the first "?": "&"-separated "key=value", the value URL-unescaped; pairs
    // without "=" or with an empty key are skipped, a later key replaces an earlier one.
    static std::map<std::string, std::string, std::less<>> ParseParameters(std::string_view message);

    const std::optional<std::string>& CurrentDownloadChatId() const { return _currentDownloadChatId; }

private:
    void ProcessWebViewIntent(const std::string& message, const std::string& url);
    Platform::Task<> OpenContentAsync(std::optional<std::string> toonId, Platform::CancellationToken lifetime);
    void Login(const std::map<std::string, std::string, std::less<>>& parameters);
    void Share();
    void DownloadFile(const std::map<std::string, std::string, std::less<>>& parameters);
    void OnDownloadSucceeded(const std::string& chatId, const std::string& filePath);
    void OnDownloadFailed(const std::string& chatId, const std::string& message);

    Dependencies _d;
    std::optional<std::string> _currentDownloadChatId;
    Platform::Subscription _intentSubscription;
    Platform::Subscription _successSubscription;
    Platform::Subscription _errorSubscription;
    Platform::Subscription _profileClosed;
    Platform::CancellationTokenSource _lifetime;
};

} // namespace Orvane
