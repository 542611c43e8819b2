/*
 * Sells every episode of a title in one go for coins. Inject must run before Init, which stores
 * the title and its access record, reports the opening and fills the view. A tap on the coin
 * button then runs OnCoinsClick: the currencies manager gates the purchase, the access manager
 * carries it out, and the popup closes on success or becomes tappable again. OnDestroy cancels a
 * token that the tap checks after its wait, since the popup may be gone by then.
 */
#include "src/commerce/UnlockAllEpisodesPopup.h"

#include <exception>
#include <utility>

#include "platform/ui/Text.h"
#include "src/backend/resources/ToonResourceExtensions.h"
#include "src/commerce/ICurrenciesManager.h"
#include "src/commerce/IToonsAccessManager.h"
#include "src/commerce/UnlockPopupTexts.h"
#include "src/core/logging/Vessik.h"
#include "src/engagement/IContentScreenOpenAnalytics.h"
#include "src/screens/IScreenManager.h"
#include "src/ui/LoadableImage.h"
#include "src/ui/buttons/MultiGraphicsButton.h"

namespace Orvane::Commerce {

void UnlockAllEpisodesPopup::Inject(Platform::Container& container)
{
    PopupScreen::Inject(container);
    _toonsAccessManager = &container.Resolve<IToonsAccessManager>();
    _currenciesManager = &container.Resolve<ICurrenciesManager>();
    _screenOpenAnalytics = &container.Resolve<Analytics::IContentScreenOpenAnalytics>();
}

void UnlockAllEpisodesPopup::Init(std::shared_ptr<Protocol::ToonResource> toonResource,
                                  std::vector<std::string> toonLocales,
                                  std::shared_ptr<Protocol::ToonAccessData> toonAccessData)
{
    _toonResource = std::move(toonResource);
    _toonAccessData = std::move(toonAccessData);
    // The parameter ends with this call, so SetToonLocales keeps a copy. Coming through here the
    // list counts as given, even when it is empty.
    SetToonLocales(&toonLocales);
    if (_toonResource)
        _screenOpenAnalytics->SendScreenOpenAnalytics(ScreenId, *_toonResource);
    SetUpView();
}

void UnlockAllEpisodesPopup::SetToonLocales(const std::vector<std::string>* toonLocales)
{
    // LanguagesLine gets null only if null came in; an empty list is still passed on as a list.
    _hasToonLocales = toonLocales != nullptr;
    _toonLocales = toonLocales ? *toonLocales : std::vector<std::string>();
    if (_view.languagesText)
        _view.languagesText->SetText(UnlockPopupTexts::LanguagesLine(_hasToonLocales ? &_toonLocales : nullptr));
}

void UnlockAllEpisodesPopup::SetUpView()
{
    if (_view.cover)
        _view.cover->SetupIcon(
            Protocol::ToonResourceExtensions::GetCoverUrl(_toonResource.get(), Protocol::CoverType::Horizontal, true)
                .value_or(std::string()));
    if (_view.titleText)
        _view.titleText->SetText(_toonResource ? _toonResource->title : std::string());
    if (_view.coinsButton)
        _view.coinsButton->GetNode().SetActive(true);
    // A missing record or price blanks the text, while a bulkPrice of 40 shows as "40". The button
    // is active in both cases.
    if (_view.coinsPriceText)
        _view.coinsPriceText->SetText(_toonAccessData && _toonAccessData->bulkPrice
                                          ? std::to_string(*_toonAccessData->bulkPrice)
                                          : std::string());
}

void UnlockAllEpisodesPopup::OnEnable()
{
    PopupScreen::OnEnable();
    if (_view.coinsButton)
        _coinsClick = _view.coinsButton->onClick.Subscribe([this] { OnCoinsClick().Forget(); });
}

void UnlockAllEpisodesPopup::OnDisable()
{
    _coinsClick.Reset();
    PopupScreen::OnDisable();
}

void UnlockAllEpisodesPopup::OnDestroy()
{
    _destroyed.Cancel();
    PopupScreen::OnDestroy();
}

Platform::Task<> UnlockAllEpisodesPopup::OnCoinsClick()
{
    if (!_toonResource || !_toonAccessData || !_view.coinsButton)
        co_return;
    // Held in the coroutine's own frame, so it can still be read after the wait even if the popup
    // no longer exists.
    const Platform::CancellationToken destroyed = _destroyed.Token();
    // Disabled before the purchase so that a second tap during the wait cannot start another. A
    // path that leaves the popup open has to enable it again.
    _view.coinsButton->SetInteractable(false);
    // Read the result by its use here: true lets the purchase go on, false ends the tap. A missing
    // price is passed as 0.
    if (!_currenciesManager->IsNeedShowRunOutOrLogIn(CurrencyType::Coins, _toonAccessData->bulkPrice.value_or(0),
                                                     _toonAccessData->isSubscription, false,
                                                     PurchasedItemType::FullToon)) {
        _view.coinsButton->SetInteractable(true);
        co_return;
    }
    // Stays false when the unlock throws, so a failure ends the same way as a refusal.
    bool unlocked = false;
    try {
        Platform::Task<bool> unlocking = _toonsAccessManager->TryToUnlockAllEpisodes(_toonResource->id);
        unlocked = co_await unlocking;
    } catch (const std::exception& exception) {
        Vessik::LogError("Unable to unlock all episodes of toon " + std::to_string(_toonResource->id) + ": " +
                             exception.what(),
                         LogChannel);
    }
    // The token has to come first: if the popup was destroyed, the test stops there and reads no
    // member. The later checks cover a popup that left the screen stack during the wait.
    if (destroyed.IsCancellationRequested() || !_screenManager || !_screenManager->HasScreen(*this))
        co_return;
    if (unlocked)
        CloseScreen(false);
    _view.coinsButton->SetInteractable(true);
}

} // namespace Orvane::Commerce
