#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "platform/runtime/TaskCompletionSource.h"
#include "platform/scene/TemplateRegistry.h"
#include "src/backend/records/AccessType.h"
#include "src/commerce/IUnlockStripPopup.h"
#include "src/screens/PopupScreen.h"

namespace Platform {
class Text;
class Toggle;
} // namespace Platform

namespace Orvane::Analytics {
class IContentScreenOpenAnalytics;
}
namespace Orvane::Engagement {
class IAdManager;
class Placement;
} // namespace Orvane::Engagement
namespace Orvane::Localization {
class TextLocalizer;
}
namespace Orvane::Login {
class ILoginController;
class UserProfile;
} // namespace Orvane::Login
namespace Orvane::UI {
class LoadableImage;
class MultiGraphicsButton;
} // namespace Orvane::UI

namespace Orvane::Commerce {

class IAutoUnlockService;
class ICurrenciesManager;
class ISubscriptionManager;
class IToonsAccessManager;

// The ways to unlock one locked episode: coins, the daily pass and the ad pass (earned with
// rewarded videos), with the title's auto-unlock switch.
class UnlockStripPopup final : public PopupScreen, public IUnlockStripPopup {
public:
    static constexpr std::string_view LogChannel = "UnlockStripPopup";
    static constexpr std::string_view TemplatePath = "Popups/UnlockStripPopup";
    static constexpr std::string_view ScreenId = "unlock_popup";
    static constexpr std::string_view AdPassPlacementId = "AdPass1";
    // The popup of no available video, created by its registry name (it lives above commerce).
    static constexpr std::string_view NoAdsPopupType = "NoAdsPopup";
    // Texts chosen at run time: the episode's number ("num"), a usable pass's hours ("hour") and
    // the hours until a waiting pass can be used ("num").
    static constexpr std::string_view EpisodeNumberKey = "episode_number";
    static constexpr std::string_view PassUsableKey = "daily_pass_desc_short_variable";
    static constexpr std::string_view PassWaitingKey = "daily_pass_desc_inactive";

    struct View {
        UI::MultiGraphicsButton* dailyPassButton = nullptr;
        UI::MultiGraphicsButton* adPassButton = nullptr;
        UI::MultiGraphicsButton* coinsButton = nullptr;
        Localization::TextLocalizer* episodeNumberText = nullptr;
        UI::LoadableImage* cover = nullptr;
        Localization::TextLocalizer* dailyPassDescription = nullptr;
        Localization::TextLocalizer* adPassDescription = nullptr;
        Platform::Text* adPassCounterText = nullptr;
        Platform::Node* adPassCounterContainer = nullptr;
        Platform::Text* coinsPriceText = nullptr;
        Platform::Text* languagesText = nullptr;
        Platform::Toggle* autoUnlockToggle = nullptr;
        Platform::CanvasGroup* controls = nullptr;
    };

    void Inject(Platform::Container& container) override;
    void Init(std::shared_ptr<Protocol::EpisodeResource> episodeResource,
              std::shared_ptr<Protocol::ToonAccessData> toonAccessData, bool isAutoUnlockApplicable,
              std::optional<std::string> coverUrlOverride) override;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Template settings.
    void SetView(const View& view) { _view = view; }
    const View& GetView() const { return _view; }

    // The app's look of the popup.
    static void RegisterTemplate(Platform::TemplateRegistry& templates);

protected:
    bool IsSendScreenOpenAnalyticsAutomatically() const override { return false; }

private:
    int ToonId() const;
    void SetUpCoinsButton();
    void SetUpView();
    void SetUpPassButtons();
    void SetControlsInteractable(bool value);
    // Still alive and still on its stack.
    bool IsOnStack() const;
    void ApplyAutoUnlockSwitch();

    Platform::Task<> OnCoinsClick();
    Platform::Task<> OnDailyPassClick();
    Platform::Task<> OnAdPassClick();
    void OfferRewardedAd();
    Platform::Task<> OnRewardedAdWatched();
    Platform::Task<> RecheckPremium();
    // The unlock with the popup's episode; a failure of the call reads as not unlocked.
    Platform::Task<bool> Unlock(Protocol::AccessType accessType);
    Platform::Task<bool> UnlockAndClose(Protocol::AccessType accessType);

    IToonsAccessManager* _toonsAccessManager = nullptr;
    ICurrenciesManager* _currenciesManager = nullptr;
    Engagement::IAdManager* _adManager = nullptr;
    Login::UserProfile* _userProfile = nullptr;
    Login::ILoginController* _loginController = nullptr;
    IAutoUnlockService* _autoUnlockService = nullptr;
    ISubscriptionManager* _subscriptionManager = nullptr;
    Analytics::IContentScreenOpenAnalytics* _screenOpenAnalytics = nullptr;

    View _view;
    std::shared_ptr<Protocol::EpisodeResource> _episode;
    std::shared_ptr<Protocol::ToonAccessData> _toonAccessData;
    bool _isAutoUnlockApplicable = false;
    const Engagement::Placement* _placement = nullptr;
    std::optional<std::string> _coverUrlOverride;
    // The premium re-check that runs; waiters take its task.
    std::optional<Platform::TaskCompletionSource<>> _premiumRecheck;

    Platform::CancellationTokenSource _destroyed;
    Platform::Subscription _coinsClick;
    Platform::Subscription _dailyPassClick;
    Platform::Subscription _adPassClick;
    Platform::Subscription _loginStatusChanged;
    Platform::Subscription _subscriptionsChanged;
};

} // namespace Orvane::Commerce
