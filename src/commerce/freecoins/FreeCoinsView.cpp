/*
 * Runs the free-coins card by polling the ad service. Start looks up the placement and begins a
 * loop that works out the state once a second and applies it to the card's nodes; disabling the
 * view cancels the loop and enabling it starts a new one. A press on the button shows the video,
 * opens the no-ads popup or does nothing, depending on that state and on the placement. When the
 * video ends, its callback goes through the same UpdateState as the loop.
 */
#include "src/commerce/freecoins/FreeCoinsView.h"

#include "platform/di/Container.h"
#include "platform/runtime/Awaiters.h"
#include "platform/runtime/OperationCanceledException.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "src/commerce/bank/Product.h"
#include "src/commerce/bank/ProductLoader.h"
#include "src/core/logging/Vessik.h"
#include "src/engagement/IAdManager.h"
#include "src/screens/IScreenManager.h"
#include "src/screens/ScreenManager.h"
#include "src/ui/helpers/LimitCounter.h"

namespace Orvane::Commerce {

namespace {
constexpr double StateCheckMs = 1000;
}

void FreeCoinsView::Inject(Platform::Container& container)
{
    _screenManager = container.TryResolve<ScreenManager>();
    // Without a loader in the container, a lookup given through SetProductLookup is left as it is;
    // with one, it is replaced.
    if (auto* loader = container.TryResolve<ProductLoader>())
        _findProduct = [loader](const std::string& sku) -> const Product* { return loader->GetProduct(sku); };
    _adManager = container.TryResolve<Engagement::IAdManager>();
}

void FreeCoinsView::Awake()
{
    if (_views.showButton != nullptr)
        _click = _views.showButton->onClick.Subscribe([this] { OnShowButtonClicked(); });
    SetState(State::Loader);
}

void FreeCoinsView::Start()
{
    // The placement is looked up once, so a placement id set after this has no effect.
    _placement = _adManager != nullptr ? _adManager->GetPlacement(_placementId) : nullptr;
    _started = true;
    StartLoop();
}

void FreeCoinsView::OnEnable()
{
    // An enable that comes before Start is skipped, as the placement is not known yet; Start
    // begins the loop itself.
    if (_started)
        StartLoop();
}

void FreeCoinsView::OnDisable()
{
    _loop.Cancel();
}

void FreeCoinsView::OnDestroy()
{
    _click.Reset();
    _loop.Cancel();
    _destroyed.Cancel();
}

void FreeCoinsView::StartLoop()
{
    // With no placement there is no polling, and the card stays on the loader that Awake set.
    if (_placement == nullptr)
        return;
    // OnDisable cancels the previous source, and a loop given a cancelled token would end at once,
    // so each run gets a new one.
    _loop = Platform::CancellationTokenSource();
    StateLoop(_loop.Token()).Forget();
}

Platform::Task<> FreeCoinsView::StateLoop(Platform::CancellationToken token)
{
    while (!token.IsCancellationRequested()) {
        // The check comes before the wait, so a card that is enabled again is brought up to date
        // at once and not a second later.
        UpdateState();
        try {
            co_await Platform::Delay(StateCheckMs, token);
        } catch (const Platform::OperationCanceledException&) {
            co_return;
        }
    }
}

FreeCoinsView::State FreeCoinsView::Evaluate() const
{
    // Missing service and service not up look the same to the player: the card keeps loading.
    if (_adManager == nullptr || _adManager->Status() != Engagement::IAdManager::StatusType::Ok)
        return State::Loader;
    // Availability is asked for the free-coins placement whichever placement the view shows.
    if (_placement != nullptr && _adManager->IsRewardedVideoAvailable(Engagement::PlacementId::FreeCoins1) &&
        _placement->DailyViewLimit() != 0 && _findProduct && _findProduct(_placement->Sku()) != nullptr)
        return State::Ready;
    // A used-up daily limit does not lead here: 5 views of 5 still count as Ready, and the press
    // is what refuses.
    return State::Unavailable;
}

void FreeCoinsView::UpdateState()
{
    const State state = Evaluate();
    SetState(state);
    // The texts are refreshed on each check, even when the state is the same, because the view
    // count can change while the card stays Ready.
    if (state == State::Ready)
        ShowRewardAndViews();
}

void FreeCoinsView::SetState(State state)
{
    if (state == _state)
        return;
    _state = state;
    if (_views.loader != nullptr)
        _views.loader->SetActive(state == State::Loader);
    for (Platform::Node* node : {_views.limitContainer, _views.rewardContainer})
        if (node != nullptr)
            node->SetActive(state == State::Ready);
    if (_views.comingSoonLabel != nullptr)
        _views.comingSoonLabel->SetActive(state == State::Unavailable);
}

void FreeCoinsView::ShowRewardAndViews()
{
    // Called in the Ready state, where Evaluate has already found the placement, the lookup and
    // the product.
    if (const Product* product = _findProduct(_placement->Sku())) {
        // A wrong currency is logged but the amount is still shown, so a reward of 1 AdPass reads
        // "+1".
        if (product->Reward().currency != CurrencyType::Coins)
            Vessik::LogError("Incorrect currency type for reward", LogChannel);
        if (_views.rewardField != nullptr)
            _views.rewardField->SetText("+" + std::to_string(product->Reward().amount));
    }
    if (_views.limitCounter == nullptr)
        return;
    if (_placement->IsUnlimited())
        _views.limitCounter->SetViews(_placement->ViewsCount());
    else
        _views.limitCounter->SetViewsAndLimit(_placement->ViewsCount(), _placement->DailyViewLimit());
}

void FreeCoinsView::OnShowButtonClicked()
{
    if (_adManager == nullptr)
        return;
    // This test comes before the one for Ready, so a press during loading opens the popup if no
    // video is available and does nothing if one is.
    if (!_adManager->IsRewardedVideoAvailable(Engagement::PlacementId::FreeCoins1) || _state == State::Unavailable ||
        _placement == nullptr || !_placement->IsReady()) {
        if (_screenManager != nullptr)
            _screenManager->CreateScreen(NoAdsPopupType);
        return;
    }
    if (_state != State::Ready)
        return;
    // The video can outlast the card. The callback holds its own copy of the token and tests it
    // before it touches the view, which OnDestroy marks as gone.
    const Platform::CancellationToken destroyed = _destroyed.Token();
    _adManager->ShowRewardedVideo(*_placement, [this, destroyed](Engagement::AdResult) {
        if (!destroyed.IsCancellationRequested())
            UpdateState();
    });
}

} // namespace Orvane::Commerce
