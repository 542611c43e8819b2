/*
 * Offers one episode for coins or a pass and opens it when the reader pays, watches an ad or turns
 * out to have premium. Inject must run before Init, which uses the managers unchecked; Init then
 * keeps the episode and its access record and fills the view. The ways to pay all end in Unlock,
 * which turns exceptions into false, and a success applies the auto-unlock switch before the popup
 * closes. The popup can be destroyed during a co_await, so code that needs it afterwards first
 * checks the _destroyed token, taken before the wait.
 */
#include "src/commerce/UnlockStripPopup.h"

#include <exception>
#include <utility>

#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "src/backend/identity/UserProfile.h"
#include "src/backend/resources/EpisodeResourceExtensions.h"
#include "src/backend/resources/ToonResourceExtensions.h"
#include "src/commerce/IAutoUnlockService.h"
#include "src/commerce/ICurrenciesManager.h"
#include "src/commerce/IRunOutScreen.h"
#include "src/commerce/ISubscriptionManager.h"
#include "src/commerce/IToonsAccessManager.h"
#include "src/commerce/UnlockPopupTexts.h"
#include "src/community/ILoginController.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/core/logging/Vessik.h"
#include "src/engagement/IAdManager.h"
#include "src/engagement/IContentScreenOpenAnalytics.h"
#include "src/screens/IScreenManager.h"
#include "src/ui/LoadableImage.h"
#include "src/ui/buttons/MultiGraphicsButton.h"
#include "src/ui/buttons/MultiGraphicsToggleExtensions.h"

namespace Orvane::Commerce {

namespace {

// Switches the part's whole node, so its children go with it; a part the view does not have is
// skipped.
void SetPartActive(Platform::Component* component, bool active)
{
    if (component)
        component->GetNode().SetActive(active);
}

void SetButtonInteractable(UI::MultiGraphicsButton* button, bool interactable)
{
    if (button)
        button->SetInteractable(interactable);
}

// A pass button's line: how long the pass lasts when it can be used now, else the hours
// (of the day, not in all) until it can.
void DescribeUnlockPass(Localization::TextLocalizer* description, bool usable, const std::optional<int>& ttl,
                        const TimeSpan& wait)
{
    if (!description)
        return;
    // With a lifetime of 72 the usable line gets 72, and a missing lifetime gives 0. A wait of 26
    // hours gives 2, and one of 40 minutes gives 0.
    if (usable)
        description->Localize(std::string(UnlockStripPopup::PassUsableKey), {{"hour", ttl.value_or(0)}});
    else
        description->Localize(std::string(UnlockStripPopup::PassWaitingKey), {{"num", wait.Hours()}});
}

} // namespace

// The popup keeps plain pointers to the container's services and does not own them, so they must
// outlive it.
void UnlockStripPopup::Inject(Platform::Container& container)
{
    PopupScreen::Inject(container);
    _toonsAccessManager = &container.Resolve<IToonsAccessManager>();
    _currenciesManager = &container.Resolve<ICurrenciesManager>();
    _adManager = &container.Resolve<Engagement::IAdManager>();
    _userProfile = &container.Resolve<Login::UserProfile>();
    _loginController = &container.Resolve<Login::ILoginController>();
    _autoUnlockService = &container.Resolve<IAutoUnlockService>();
    _subscriptionManager = &container.Resolve<ISubscriptionManager>();
    _screenOpenAnalytics = &container.Resolve<Analytics::IContentScreenOpenAnalytics>();
}

void UnlockStripPopup::Init(std::shared_ptr<Protocol::EpisodeResource> episodeResource,
                            std::shared_ptr<Protocol::ToonAccessData> toonAccessData, bool isAutoUnlockApplicable,
                            std::optional<std::string> coverUrlOverride)
{
    // Checked before anything is stored, because SetUpCoinsButton reads the record without a check
    // of its own. A null episode is let through: the number is then blank, the pass buttons are
    // left as they are and taps do nothing.
    if (!toonAccessData) {
        Vessik::LogError("Toon access data is null!!", LogChannel);
        CloseScreen(true);
        return;
    }
    _episode = std::move(episodeResource);
    _toonAccessData = std::move(toonAccessData);
    _isAutoUnlockApplicable = isAutoUnlockApplicable;
    // An override of nothing but blanks, such as two spaces, is dropped, so the episode's own
    // cover is used.
    if (coverUrlOverride && coverUrlOverride->find_first_not_of(" \t\r\n") != std::string::npos)
        _coverUrlOverride = std::move(coverUrlOverride);
    // Must come before SetUpView, which decides on the ad pass button from the placement; without
    // one that button stays hidden.
    _placement = _adManager->GetPlacement(AdPassPlacementId);
    // The switch starts on, and is set without notice so that no listener takes this for a choice
    // by the reader.
    UI::MultiGraphicsToggleExtensions::SetIsOnWithoutNotifyWithMultiGraphicsSupport(_view.autoUnlockToggle, true);
    SetUpCoinsButton();
    if (_episode && _episode->toon)
        _screenOpenAnalytics->SendScreenOpenAnalytics(ScreenId, *_episode->toon);
    SetUpView();
}

// The subscriptions live in members so that OnDisable can end them; enabling the popup again makes
// new ones. The click handlers are coroutines started and left to run, so the tap itself does not
// wait for an unlock.
void UnlockStripPopup::OnEnable()
{
    PopupScreen::OnEnable();
    if (_view.coinsButton)
        _coinsClick = _view.coinsButton->onClick.Subscribe([this] { OnCoinsClick().Forget(); });
    if (_view.dailyPassButton)
        _dailyPassClick = _view.dailyPassButton->onClick.Subscribe([this] { OnDailyPassClick().Forget(); });
    if (_view.adPassButton)
        _adPassClick = _view.adPassButton->onClick.Subscribe([this] { OnAdPassClick().Forget(); });
    // Closes on a change either way: the new status is not looked at.
    if (_loginController)
        _loginStatusChanged = _loginController->OnLoginStatusChanged().Subscribe([this](bool) { CloseScreen(false); });
    if (_subscriptionManager) {
        // Subscribed first and checked straight after, so premium that is already there when the
        // popup is enabled counts too, not just later changes.
        _subscriptionsChanged =
            _subscriptionManager->OnSubscriptionsChanged().Subscribe([this] { RecheckPremium().Forget(); });
        RecheckPremium().Forget();
    }
}

// Ends the listening but does not cancel _destroyed, so an unlock already under way runs on while
// the popup is disabled.
void UnlockStripPopup::OnDisable()
{
    _coinsClick.Reset();
    _dailyPassClick.Reset();
    _adPassClick.Reset();
    _loginStatusChanged.Reset();
    _subscriptionsChanged.Reset();
    PopupScreen::OnDisable();
}

void UnlockStripPopup::OnDestroy()
{
    // Cancelled first, so that coroutines and ad callbacks that resume from here on see the popup
    // as gone.
    _destroyed.Cancel();
    PopupScreen::OnDestroy();
}

// Gives 0 when there is no episode or it carries no toon.
int UnlockStripPopup::ToonId() const
{
    return _episode && _episode->toon ? _episode->toon->id : 0;
}

void UnlockStripPopup::SetUpCoinsButton()
{
    const std::optional<int>& price = _toonAccessData->episodePrice;
    // A missing price, 0 and a negative price all hide the button.
    const bool shown = price && *price > 0;
    SetPartActive(_view.coinsButton, shown);
    if (shown && _view.coinsPriceText)
        _view.coinsPriceText->SetText(std::to_string(*price));
}

void UnlockStripPopup::SetUpView()
{
    // The override wins, then the episode's horizontal cover. With neither, an empty string is
    // passed on.
    if (_view.cover) {
        std::string cover;
        if (_coverUrlOverride)
            cover = *_coverUrlOverride;
        else if (_episode &&
                 Protocol::EpisodeResourceExtensions::HasCoverUrl(*_episode, Protocol::CoverType::Horizontal))
            cover = Protocol::EpisodeResourceExtensions::GetCoverUrl(*_episode, Protocol::CoverType::Horizontal)
                        .value_or(std::string());
        _view.cover->SetupIcon(std::move(cover));
    }
    // A number of 0 or less, or no episode, clears the text directly, as there is nothing to put
    // in the localized line.
    if (_view.episodeNumberText) {
        if (_episode && _episode->number > 0)
            _view.episodeNumberText->Localize(std::string(EpisodeNumberKey), {{"num", _episode->number}});
        else if (Platform::Text* text = _view.episodeNumberText->TextComponent())
            text->SetText({});
    }
    if (_view.languagesText)
        _view.languagesText->SetText(
            UnlockPopupTexts::LanguagesLine(_episode && _episode->locales ? &*_episode->locales : nullptr));
    SetUpPassButtons();
}

// Works the buttons out afresh from the record and the managers, so it can run again after an ad
// has changed the balance.
void UnlockStripPopup::SetUpPassButtons()
{
    if (!_toonAccessData || !_episode)
        return;
    const Protocol::ToonAccessData& access = *_toonAccessData;
    const int episodeId = _episode->id;
    const bool dailyOffered = _toonsAccessManager->IsDailyPassUnlockAvailable(access, episodeId);
    const bool dailyUsable = _toonsAccessManager->IsDailyPassInteractable(access, episodeId);
    const bool adOffered = _toonsAccessManager->IsAdPassUnlockAvailable(access, episodeId);
    const bool adUsable = _toonsAccessManager->IsAdPassInteractable(access, episodeId);
    const bool placementEnabled = _placement && _placement->IsEnabled();

    // A usable ad pass stands in for a daily pass that is waiting.
    const bool dailyShown = dailyOffered && (dailyUsable || !adUsable);
    SetPartActive(_view.dailyPassButton, dailyShown);
    SetButtonInteractable(_view.dailyPassButton, dailyUsable);
    DescribeUnlockPass(_view.dailyPassDescription, dailyUsable, access.dailyPassTtl,
                       _toonsAccessManager->GetPassTimerLeft(access.dailyPassAvailableAt));

    // At most one pass button shows. With both passes offered and the placement enabled, a usable
    // daily pass shows daily, a waiting daily pass beside a usable ad pass shows ad, and two
    // waiting passes show daily, disabled.
    const bool adShown = adOffered && placementEnabled && !dailyShown;
    SetPartActive(_view.adPassButton, adShown);
    SetButtonInteractable(_view.adPassButton, adUsable);
    DescribeUnlockPass(_view.adPassDescription, adUsable, access.adPassTtl,
                       _toonsAccessManager->GetPassTimerLeft(access.adPassAvailableAt));
    // Balance over price: 3 passes at a price of 1 read "3/1". The balance comes from the profile,
    // not the record, so a refreshed profile shows here on the next run.
    if (_view.adPassCounterText)
        _view.adPassCounterText->SetText(std::to_string(_userProfile->AdPassBalance()) + "/" +
                                         std::to_string(access.adPassPrice));
    if (_view.adPassCounterContainer)
        _view.adPassCounterContainer->SetActive(adUsable);
}

void UnlockStripPopup::SetControlsInteractable(bool value)
{
    if (_view.controls)
        _view.controls->SetInteractable(value);
}

bool UnlockStripPopup::IsOnStack() const
{
    // The token is tested first, so the screen manager is not asked about a popup that is being
    // destroyed.
    return !_destroyed.IsCancellationRequested() && _screenManager && _screenManager->HasScreen(*this);
}

// Runs only after a successful unlock, so closing the popup or failing to pay leaves the setting
// alone. A view without the switch counts as on.
void UnlockStripPopup::ApplyAutoUnlockSwitch()
{
    const bool enabled = !_view.autoUnlockToggle || _view.autoUnlockToggle->IsOn();
    _autoUnlockService->EnableAutoUnlock(ToonId(), _episode, enabled);
}

// Callers must have checked _episode, which is read here without a test. False covers both a
// refusal and an exception, so callers need no try block of their own.
Platform::Task<bool> UnlockStripPopup::Unlock(Protocol::AccessType accessType)
{
    // Copied before the wait: the error message needs the ids after it, when the popup may be
    // gone.
    const int toonId = ToonId();
    const int episodeId = _episode->id;
    std::optional<Protocol::ToonTypeSingle> contentType;
    if (_episode->toon)
        contentType = Protocol::ToonResourceExtensions::GetToonTypeSingle(*_episode->toon);
    try {
        Platform::Task<bool> unlocking =
            _toonsAccessManager->UnlockEpisode(toonId, episodeId, accessType, contentType, _isAutoUnlockApplicable);
        const bool unlocked = co_await unlocking;
        co_return unlocked;
    } catch (const std::exception& exception) {
        Vessik::LogError("Unable to unlock episode " + std::to_string(episodeId) + " of toon " +
                             std::to_string(toonId) + ": " + exception.what(),
                         LogChannel);
    }
    co_return false;
}

// Closes the popup once the episode is open; false when the popup went away meanwhile.
Platform::Task<bool> UnlockStripPopup::UnlockAndClose(Protocol::AccessType accessType)
{
    const Platform::CancellationToken destroyed = _destroyed.Token();
    Platform::Task<bool> unlocking = Unlock(accessType);
    const bool unlocked = co_await unlocking;
    if (destroyed.IsCancellationRequested())
        co_return false;
    if (unlocked) {
        ApplyAutoUnlockSwitch();
        CloseScreen(false);
    }
    // True also after a failed unlock: it tells the caller that the popup is still there and its
    // controls can be enabled again.
    co_return true;
}

Platform::Task<> UnlockStripPopup::OnCoinsClick()
{
    if (!_toonAccessData || !_episode)
        co_return;
    const Platform::CancellationToken destroyed = _destroyed.Token();
    SetControlsInteractable(false);
    // True lets the purchase go ahead; false ends the tap here and gives the controls back. A
    // missing price is asked about as 0.
    if (!_currenciesManager->IsNeedShowRunOutOrLogIn(CurrencyType::Coins, _toonAccessData->episodePrice.value_or(0),
                                                     _toonAccessData->isSubscription, false,
                                                     PurchasedItemType::Episode)) {
        SetControlsInteractable(true);
        co_return;
    }
    Platform::Task<bool> unlocking = Unlock(Protocol::AccessType::Coins);
    const bool unlocked = co_await unlocking;
    // The popup may also have left the screen stack while still alive, and then it must not be
    // closed a second time.
    if (destroyed.IsCancellationRequested() || !IsOnStack())
        co_return;
    if (unlocked) {
        ApplyAutoUnlockSwitch();
        CloseScreen(false);
    }
    SetControlsInteractable(true);
}

Platform::Task<> UnlockStripPopup::OnDailyPassClick()
{
    if (!_toonAccessData || !_episode)
        co_return;
    // Locked until the answer comes, so a second tap cannot start another unlock. No token is
    // needed here, as UnlockAndClose returns false once the popup is gone.
    SetControlsInteractable(false);
    Platform::Task<bool> unlocking = UnlockAndClose(Protocol::AccessType::DailyPass);
    if (!co_await unlocking)
        co_return;
    SetControlsInteractable(true);
}

Platform::Task<> UnlockStripPopup::OnAdPassClick()
{
    if (!_toonAccessData || !_episode)
        co_return;
    // Asked before the controls are locked, so returning here leaves them usable behind the login
    // popup.
    if (_loginController->IsCurrencySpendLoginNeed(CurrencyType::AdPass)) {
        _loginController->ShowLogInPopup(nullptr, {}, {});
        co_return;
    }
    const Platform::CancellationToken destroyed = _destroyed.Token();
    SetControlsInteractable(false);
    // False sends the reader to a rewarded ad instead of the unlock. OfferRewardedAd does not wait
    // for the video to end, so the controls come back as soon as it returns.
    if (!_currenciesManager->IsNeedShowRunOutOrLogIn(CurrencyType::AdPass, _toonAccessData->adPassPrice,
                                                     _toonAccessData->isSubscription, false,
                                                     PurchasedItemType::Unknown)) {
        OfferRewardedAd();
    } else {
        Platform::Task<bool> unlocking = UnlockAndClose(Protocol::AccessType::AddPass);
        if (!co_await unlocking)
            co_return;
    }
    if (!destroyed.IsCancellationRequested())
        SetControlsInteractable(true);
}

void UnlockStripPopup::OfferRewardedAd()
{
    if (!_placement) {
        Vessik::LogError("AdPlacement is null", LogChannel);
        return;
    }
    // Both the manager and the placement must be ready; if either is not, the reader gets the
    // no-ads popup in place of a video.
    if (!_adManager->IsRewardedVideoAvailable(AdPassPlacementId) || !_placement->IsReady()) {
        if (_screenManager)
            _screenManager->CreateScreen(NoAdsPopupType);
        return;
    }
    const Platform::CancellationToken destroyed = _destroyed.Token();
    // The callback can come after the popup is gone, so it carries its own token and tests it
    // before using this. A result other than Success changes nothing.
    _adManager->ShowRewardedVideo(*_placement, [this, destroyed](Engagement::AdResult result) {
        if (!destroyed.IsCancellationRequested() && result == Engagement::AdResult::Success)
            OnRewardedAdWatched().Forget();
    });
}

Platform::Task<> UnlockStripPopup::OnRewardedAdWatched()
{
    const Platform::CancellationToken destroyed = _destroyed.Token();
    // The balance is read from the profile, so it has to be refreshed before the reward can be
    // counted; if the refresh fails, the buttons stay as they were.
    Platform::Task<bool> refreshing = _userProfile->UpdateAccountInfoAsync();
    const bool refreshed = co_await refreshing;
    if (!refreshed || destroyed.IsCancellationRequested() || !_toonAccessData)
        co_return;
    SetUpPassButtons();
    // The reward covers the episode: the unlock the reader asked for goes ahead without a tap.
    if (_userProfile->AdPassBalance() >= _toonAccessData->adPassPrice) {
        // A balance of 1 at a price of 1 goes on, while at a price of 2 only the counter is
        // updated. Going through OnAdPassClick repeats the login and balance checks before the
        // pass is spent.
        Platform::Task<> unlocking = OnAdPassClick();
        co_await unlocking;
    }
}

Platform::Task<> UnlockStripPopup::RecheckPremium()
{
    // Before Init there is no episode to open.
    if (!_toonAccessData || !_episode)
        co_return;
    if (!_subscriptionManager->HasSubscriptionByType(ISubscriptionManager::PremiumType))
        co_return;
    // Premium opens only the titles it covers; any other title would be bought with coins without
    // the reader tapping anything.
    if (!_toonAccessData->isSubscription)
        co_return;
    const Platform::CancellationToken destroyed = _destroyed.Token();
    // A filled _premiumRecheck means an unlock is already running. A further subscription change
    // waits for that one and returns, so the same episode is not requested twice at once.
    if (_premiumRecheck) {
        Platform::Task<> running = _premiumRecheck->GetTask();
        try {
            co_await running;
        } catch (const std::exception&) {
            // The popup went away while it ran.
        }
        co_return;
    }
    // Filled before the first wait, or a second call could slip past the check above.
    _premiumRecheck.emplace();
    if (_screenManager)
        _screenManager->CloseScreenIfExists<IRunOutScreen>();
    // Goes straight to Unlock, without the check that OnCoinsClick makes first; the premium and
    // title checks above stand in its place. If it fails, the popup stays open for the reader to
    // choose another way.
    Platform::Task<bool> unlocking = Unlock(Protocol::AccessType::Coins);
    const bool unlocked = co_await unlocking;
    if (destroyed.IsCancellationRequested())
        co_return;
    if (IsOnStack() && unlocked) {
        ApplyAutoUnlockSwitch();
        CloseScreen(false);
    }
    // The member is emptied before the waiting calls are released, so a change that comes after
    // this can start a new recheck.
    std::exchange(_premiumRecheck, std::nullopt)->TrySetResult();
}

} // namespace Orvane::Commerce
