/*
 * Connects the profile page's widgets to the login, store, legal and community services. Inject
 * fetches the services, Awake wires the clicks and links once, and Start decides whether the
 * banner area shows. OnEnable subscribes to service events and then refreshes the page from
 * current state; OnDisable drops those subscriptions. The community block goes through a request
 * that either applies the cached record at once or shows placeholders until the loaded event
 * arrives. Widgets are checked for null before use, so a layout may leave some out.
 */
#include "src/community/profile/ProfileScreen.h"

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/window/Clipboard.h"
#include "src/backend/identity/UserProfile.h"
#include "src/backend/records/LegalDocumentType.h"
#include "src/commerce/ISubscriptionManager.h"
#include "src/commerce/bank/BankController.h"
#include "src/community/IUgmcFacade.h"
#include "src/community/UgmcProfileService.h"
#include "src/community/login/LoginController.h"
#include "src/community/login/SignInButtons.h"
#include "src/core/config/FirebaseNames.h"
#include "src/core/config/GameBalanceController.h"
#include "src/core/config/records/AppExternalUrlsConfig.h"
#include "src/core/config/records/ProfileTabConfig.h"
#include "src/engagement/IGdprController.h"
#include "src/screens/IScreenManager.h"
#include "src/screens/language/LanguageSelectorScreen.h"
#include "src/ui/ImageVariantsResolver.h"
#include "src/ui/LoadableImage.h"
#include "src/ui/UnicodeEmojiToSprites.h"
#include "src/ui/helpers/UrlButton.h"

namespace Orvane {

void ProfileScreen::Inject(Platform::Container& container)
{
    // The container hands out references and only their addresses are kept, so the services must
    // outlive this screen.
    BaseScreen::Inject(container);
    _loginController = &container.Resolve<Login::LoginController>();
    _userProfile = &container.Resolve<Login::UserProfile>();
    _gameBalanceController = &container.Resolve<Config::GameBalanceController>();
    _bankController = &container.Resolve<Commerce::BankController>();
    _gdprController = &container.Resolve<Analytics::IGdprController>();
    _ugmcProfileService = &container.Resolve<Ugmc::UgmcProfileService>();
    _ugmcFacade = &container.Resolve<Ugmc::IUgmcFacade>();
    _subscriptionManager = &container.Resolve<Commerce::ISubscriptionManager>();
    _clipboard = &container.Resolve<Platform::Clipboard>();
    _emojiToSprites = &container.Resolve<UI::UnicodeEmojiToSprites>();
}

void ProfileScreen::Awake()
{
    BaseScreen::Awake();
    SetAnalyticsScreenId(std::string(ScreenId));
    // Inject sets the service pointers together, so this one stands for all of them: null means
    // Inject has not run, and the handlers below would have nothing to call.
    if (_loginController == nullptr)
        return;
    // Skips a missing button and otherwise keeps the subscription in _clicks, which OnDisable
    // leaves alone, so the handlers survive the screen being turned off and on.
    auto onClick = [this](Platform::Button* button, std::function<void()> action) {
        if (button != nullptr)
            _clicks.push_back(button->onClick.Subscribe(std::move(action)));
    };
    onClick(_views.backButton, [this] { CloseScreen(false); });
    // With the constant false the row is hidden here, though its click is still wired below.
    if (_views.restorePurchasesButton != nullptr)
        _views.restorePurchasesButton->GetNode().SetActive(IsRestorePurchasesRequired);
    onClick(_views.restorePurchasesButton, [this] { RestorePurchases(); });
    SetUpLinks();
    onClick(_views.languageButton, [this] {
        if (_screenManager != nullptr)
            _screenManager->CreateScreen<LanguageSelectorScreen>();
    });
    // Opened by type name and not by class, so this file does not depend on the popup's header.
    onClick(_views.deleteAccountButton, [this] {
        if (_screenManager != nullptr)
            _screenManager->CreateScreen(DeletionPopupType);
    });
    onClick(_views.logOutButton, [this] { _loginController->LogOut(); });
    onClick(_views.accountIdButton, [this] { CopyAccountId(); });
    // Forget lets the handler return without waiting for the page to open.
    onClick(_views.viewProfileButton,
            [this] { _ugmcFacade->OpenProfileUrl(std::string(ScreenId), std::string(LoginOpeningSource)).Forget(); });
    onClick(_views.walletButton, [this] {
        // The wallet comes with the store's screens; until then the stack logs that it has none.
        if (_screenManager != nullptr)
            _screenManager->CreateScreen(WalletScreenType);
    });
    onClick(_views.subscriptionsButton, [this] { _subscriptionManager->OpenNativeSubscriptionScreen(); });
    if (_views.signInButtons != nullptr)
        _clicks.push_back(_views.signInButtons->OnSignInClicked().Subscribe([this](Login::LoginMethod method) {
            // The method comes from whichever provider button was pressed; the screen id and
            // source only say where the login was started.
            _loginController->LogIn(method, std::string(ScreenId), std::string(LoginOpeningSource), nullptr);
        }));
}

void ProfileScreen::SetUpLinks()
{
    const auto urls = _gameBalanceController->GetConfig<AppExternalUrlsConfig>(FirebaseNames::AppExternalUrlsConfig);
    // Stands in when the config is missing, so each link takes its default value. It has to be a
    // named local because config and the pointers in the table below refer into it.
    const AppExternalUrlsConfig none;
    const AppExternalUrlsConfig& config = urls ? *urls : none;
    // Pairs each button with the address of its link; the pointers are valid only while urls and
    // none live, that is, until this method returns.
    const std::pair<UI::UrlButton*, const std::string*> socials[] = {
        {_views.facebookButton, &config.facebookMetaLink},
        {_views.instagramButton, &config.instagramLink},
        {_views.twitterButton, &config.xLink},
        {_views.tikTokButton, &config.tikTokLink},
        {_views.youtubeButton, &config.youTubeLink},
        {_views.redditButton, &config.redditLink},
        {_views.discordButton, &config.discordLink},
        {_views.telegramButton, &config.telegramLink},
    };
    for (const auto& [button, url] : socials)
        if (button != nullptr)
            button->SetUp(*url);
    using Protocol::LegalDocumentType;
    const std::pair<UI::UrlButton*, LegalDocumentType> legal[] = {
        {_views.privacyButton, LegalDocumentType::PrivacyPolicy},
        {_views.communityGuidelinesButton, LegalDocumentType::CommunityGuidelines},
        {_views.termsButton, LegalDocumentType::Terms},
    };
    // The legal addresses come from the GDPR controller by document type, not from the external
    // links config used above.
    for (const auto& [button, type] : legal)
        if (button != nullptr)
            button->SetUp(_gdprController->GetDocumentUrl(type));
}

void ProfileScreen::Start()
{
    BaseScreen::Start();
    if (_gameBalanceController == nullptr || _views.bannersCarousel == nullptr)
        return;
    const auto config = _gameBalanceController->GetConfig<ProfileTabConfig>(FirebaseNames::ProfileTabConfig);
    // A missing config counts as an empty list, so the carousel is hidden in both cases; with one
    // id or more it is shown.
    _bannerIds = config ? config->banners : std::vector<std::string>{};
    _views.bannersCarousel->SetActive(!_bannerIds.empty());
}

void ProfileScreen::OnEnable()
{
    BaseScreen::OnEnable();
    if (_loginController == nullptr)
        return;
    // Subscribing comes before the refresh below, so that a profile load that finishes quickly
    // still finds its listener.
    _subscriptions.push_back(
        _loginController->OnLoginStatusChanged().Subscribe([this](bool isLoggedIn) { SetLogInView(isLoggedIn); }));
    _subscriptions.push_back(_userProfile->OnProfilePageUpdated().Subscribe([this] { UpdateAccountInfo(); }));
    _subscriptions.push_back(_ugmcProfileService->OnUserProfileLoaded().Subscribe([this] { ApplyUgmcProfile(); }));
    _subscriptions.push_back(
        _ugmcProfileService->OnUserProfileInvalidated().Subscribe([this] { RequestUgmcProfile(); }));
    _subscriptions.push_back(
        _subscriptionManager->OnSubscriptionsChanged().Subscribe([this] { UpdateSubscriptionsButton(); }));
    // Events raised while the screen was disabled were not heard, so the current state is read
    // once here for each part of the page.
    UpdateSubscriptionsButton();
    SetLogInView(_loginController->IsLoggedIn());
    UpdateAccountInfo();
    RequestUgmcProfile();
}

void ProfileScreen::OnDisable()
{
    BaseScreen::OnDisable();
    _subscriptions.clear();
}

// The account block and the sign-in block are switched to opposite states, so one shows at a time;
// the log-out row follows the account block.
void ProfileScreen::SetLogInView(bool isLoggedIn)
{
    if (_views.accountLoginContainer != nullptr)
        _views.accountLoginContainer->SetActive(isLoggedIn);
    if (_views.logOutButton != nullptr)
        _views.logOutButton->GetNode().SetActive(isLoggedIn);
    if (_views.accountNotLoginContainer != nullptr)
        _views.accountNotLoginContainer->SetActive(!isLoggedIn);
}

void ProfileScreen::UpdateAccountInfo()
{
    // A ghost profile leaves the crown and the ID text as they were.
    if (_userProfile->IsGhost())
        return;
    if (_views.crownImage != nullptr)
        _views.crownImage->SetActive(_userProfile->HasSubscription());
    // An id of 42 is shown as "ID 42", while CopyAccountId puts the bare "42" on the clipboard.
    if (_views.accountIdText != nullptr)
        _views.accountIdText->SetText("ID " + std::to_string(_userProfile->Id()));
}

void ProfileScreen::UpdateSubscriptionsButton()
{
    if (_views.subscriptionsButton == nullptr)
        return;
    // One active entry is enough to show the row. A missing list or a null entry counts as nothing
    // active, so the row is hidden.
    bool hasActive = false;
    if (const auto subscriptions = _subscriptionManager->GetActiveSubscriptions())
        for (const auto& subscription : *subscriptions)
            hasActive = hasActive || (subscription && subscription->isActive);
    _views.subscriptionsButton->GetNode().SetActive(hasActive);
}

void ProfileScreen::RequestUgmcProfile()
{
    if (!_loginController->IsLoggedIn())
        return;
    // A record that is still current is applied directly, without a flash of placeholders or a new
    // request.
    if (_ugmcProfileService->HasActualInfo()) {
        ApplyUgmcProfile();
        return;
    }
    // The placeholders go up before the request starts; the other way round, a request that
    // completed at once would have them switched on over finished data.
    ShowUgmcLoading();
    // Its loaded event fills the block; a failure leaves the placeholders.
    _ugmcProfileService->RequestUserProfileAsync().Forget();
}

void ProfileScreen::ShowUgmcLoading()
{
    // The old texts are blanked because the placeholders lie over the same places, and a name or
    // count from an earlier profile would otherwise stay beside them.
    for (Platform::Text* text :
         {_views.accountNameText, _views.followersCountField, _views.followingCountField, _views.likesCountField})
        if (text != nullptr)
            text->SetText({});
    for (Platform::Node* item : _views.ugmcLoadingItems)
        if (item != nullptr)
            item->SetActive(true);
}

void ProfileScreen::ApplyUgmcProfile()
{
    const auto& profile = _ugmcProfileService->Profile();
    // With no record yet the block is left untouched, placeholders included.
    if (!profile)
        return;
    const bool hasAvatar = !profile->iconUrl.empty();
    if (_views.avatarLoadableImage != nullptr) {
        _views.avatarLoadableImage->GetNode().SetActive(hasAvatar);
        if (hasAvatar)
            _views.avatarLoadableImage->SetupIcon(
                ImageVariants::ImageVariantsResolver::GetBestSizeVariant(profile->iconUrl, AvatarSize));
    }
    if (_views.noAvatar != nullptr)
        _views.noAvatar->SetActive(!hasAvatar);
    if (!profile->IsNamedProcessed) {
        // Once per record: the cache hands the same record to every screen.
        const Platform::FontAsset* font =
            _views.accountNameText != nullptr ? _views.accountNameText->Font().get() : nullptr;
        // The result replaces the name in the shared record itself, and the flag set next keeps a
        // later call from transforming the converted text again. The font is null when the layout
        // has no name text.
        profile->name = _emojiToSprites->TransformAndStripUnsupported(profile->name, font);
        profile->IsNamedProcessed = true;
    }
    if (_views.accountNameText != nullptr)
        _views.accountNameText->SetText(profile->name);
    if (_views.followersCountField != nullptr)
        _views.followersCountField->SetText(std::to_string(profile->followersCount));
    if (_views.followingCountField != nullptr)
        _views.followingCountField->SetText(std::to_string(profile->followingCount));
    if (_views.likesCountField != nullptr)
        _views.likesCountField->SetText(std::to_string(profile->likesCount));
    // Hidden last, once the texts beneath have their values.
    for (Platform::Node* item : _views.ugmcLoadingItems)
        if (item != nullptr)
            item->SetActive(false);
}

void ProfileScreen::CopyAccountId()
{
    _clipboard->SetText(std::to_string(_userProfile->Id()));
}

void ProfileScreen::RestorePurchases()
{
    // When the store needs a login first, the popup is all this tap leads to; no recovery is
    // started.
    if (_loginController->IsStorePurchaseLoginNeed()) {
        _loginController->ShowLogInPopup(nullptr, std::string(), std::string());
        return;
    }
    _bankController->RecoverInterruptedPurchases(false).Forget();
}

} // namespace Orvane
