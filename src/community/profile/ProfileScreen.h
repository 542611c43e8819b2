/*
 * Declares the profile page as a set of borrowed widgets, a set of borrowed services and two
 * groups of subscriptions with different lifetimes. A builder fills Views and hands it over
 * through SetViews, the container supplies the services through Inject, and the lifecycle
 * overrides then join the two. The private methods each refresh one part of the page, so an event
 * can update its part without redrawing the rest.
 */
#pragma once

#include "platform/runtime/Subscription.h"
#include "src/screens/BaseScreen.h"

#include <string>
#include <string_view>
#include <vector>

namespace Platform {
// Forward declarations are enough, since this header only holds pointers and references to these
// types; a source file that calls into them has to include their headers.
class Button;
class Clipboard;
class Node;
class ScrollRect;
class TemplateRegistry;
class Text;
} // namespace Platform

namespace Orvane {

class SignInButtons;
namespace Analytics {
class IGdprController;
}
namespace Commerce {
class BankController;
class ISubscriptionManager;
} // namespace Commerce
namespace Config {
class GameBalanceController;
}
namespace Login {
class LoginController;
class UserProfile;
} // namespace Login
namespace UI {
class LoadableImage;
class UnicodeEmojiToSprites;
class UrlButton;
} // namespace UI
namespace Ugmc {
class IUgmcFacade;
class UgmcProfileService;
} // namespace Ugmc

// Signing in and out, the account and its community profile, subscriptions, wallet, language,
// the social and legal links, and the way to delete the account.
class ProfileScreen : public BaseScreen {
public:
    static constexpr std::string_view LogChannel = "ProfileScreen";
    static constexpr std::string_view ScreenType = "ProfileScreen";
    static constexpr std::string_view TemplatePath = "Screens/ProfileScreen";
    // Goes out as the analytics screen id and also as the origin passed along when a login or the
    // community profile is opened from here.
    static constexpr std::string_view ScreenId = "profile_screen";
    // The trailing blank is part of the analytics value.
    static constexpr std::string_view LoginOpeningSource = "open_ugmc_profile_button ";
    // This screen and the deletion popup are requested from the screen manager by these strings,
    // so each must match the name its screen goes by there.
    static constexpr std::string_view WalletScreenType = "WalletScreen";
    static constexpr std::string_view DeletionPopupType = "AccountDeletionPopup";
    // Decides in Awake whether the restore row is visible; the row is built and wired either way.
    static constexpr bool IsRestorePurchasesRequired = false;
    // The size asked for when choosing an avatar image variant. The layout draws the avatar in a
    // 216 by 216 box, so the picture is scaled down a little.
    static constexpr int AvatarSize = 256;

    // Widgets made by the template builder. The pointers are borrowed from the node tree, and a
    // null one means the layout lacks that widget, which the screen tolerates.
    struct Views {
        Platform::Button* backButton = nullptr;
        Platform::ScrollRect* scrollRect = nullptr;
        // Shown while logged out; accountLoginContainer is its counterpart for the logged-in
        // state.
        Platform::Node* accountNotLoginContainer = nullptr;
        SignInButtons* signInButtons = nullptr;
        Platform::Node* accountLoginContainer = nullptr;
        UI::LoadableImage* avatarLoadableImage = nullptr;
        Platform::Node* noAvatar = nullptr;
        Platform::Node* crownImage = nullptr;
        Platform::Text* accountNameText = nullptr;
        Platform::Text* accountIdText = nullptr;
        Platform::Button* accountIdButton = nullptr;
        Platform::Button* logOutButton = nullptr;
        Platform::Button* viewProfileButton = nullptr;
        Platform::Text* followersCountField = nullptr;
        Platform::Text* followingCountField = nullptr;
        Platform::Text* likesCountField = nullptr;
        // Grey bars shown while the community profile loads. The builder adds four: one for the
        // name and one for each counter.
        std::vector<Platform::Node*> ugmcLoadingItems;
        Platform::Button* walletButton = nullptr;
        // Stays hidden unless the config read in Start lists at least one banner.
        Platform::Node* bannersCarousel = nullptr;
        UI::UrlButton* facebookButton = nullptr;
        UI::UrlButton* instagramButton = nullptr;
        UI::UrlButton* twitterButton = nullptr;
        UI::UrlButton* tikTokButton = nullptr;
        UI::UrlButton* youtubeButton = nullptr;
        UI::UrlButton* redditButton = nullptr;
        UI::UrlButton* discordButton = nullptr;
        UI::UrlButton* telegramButton = nullptr;
        Platform::Button* languageButton = nullptr;
        UI::UrlButton* privacyButton = nullptr;
        UI::UrlButton* communityGuidelinesButton = nullptr;
        UI::UrlButton* termsButton = nullptr;
        Platform::Button* restorePurchasesButton = nullptr;
        Platform::Button* subscriptionsButton = nullptr;
        Platform::Button* deleteAccountButton = nullptr;
    };

    // Has to run before Awake, which subscribes to the buttons it finds in _views; a button
    // supplied later would get no click handler.
    void SetViews(Views views) { _views = std::move(views); }
    const Views& GetViews() const { return _views; }
    // The carousel's banner ids once the screen has started.
    const std::vector<std::string>& BannerIds() const { return _bannerIds; }

    void Inject(Platform::Container& container) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    // A fixed id, unlike the notifications screen, whose id follows the selected tab.
    std::string AnalyticsScreenId() const override { return std::string(ScreenId); }

    // Registers the whole profile family of templates, not just this screen's own.
    static void RegisterTemplate(Platform::TemplateRegistry& templates);

private:
    void SetUpLinks();
    void SetLogInView(bool isLoggedIn);
    void UpdateAccountInfo();
    void UpdateSubscriptionsButton();
    void RequestUgmcProfile();
    // Also rewrites the name inside the shared record the first time that record is shown.
    void ApplyUgmcProfile();
    void ShowUgmcLoading();
    void CopyAccountId();
    void RestorePurchases();

    Views _views;
    std::vector<std::string> _bannerIds;
    // The service pointers are not owned and stay null until Inject runs; Awake and OnEnable test
    // this one before using the others.
    Login::LoginController* _loginController = nullptr;
    Login::UserProfile* _userProfile = nullptr;
    Config::GameBalanceController* _gameBalanceController = nullptr;
    Commerce::BankController* _bankController = nullptr;
    Analytics::IGdprController* _gdprController = nullptr;
    Ugmc::UgmcProfileService* _ugmcProfileService = nullptr;
    Ugmc::IUgmcFacade* _ugmcFacade = nullptr;
    Commerce::ISubscriptionManager* _subscriptionManager = nullptr;
    Platform::Clipboard* _clipboard = nullptr;
    UI::UnicodeEmojiToSprites* _emojiToSprites = nullptr;
    // Button handlers, added once in Awake and kept while the screen is disabled.
    std::vector<Platform::Subscription> _clicks;
    // Service events, filled in OnEnable and cleared in OnDisable, so a disabled screen does not
    // react and a second enable does not double the handlers.
    std::vector<Platform::Subscription> _subscriptions;
};

} // namespace Orvane
