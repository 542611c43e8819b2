/*
 * Loads the bots of a story group and shows them as a carousel. Init cancels the previous load,
 * puts the panel in its loading state and starts Load, which ends in Fill when there are bots and
 * in Hide when there are none or the request fails. The scroller then pulls its cells from
 * _loadedData through the delegate methods. Clicks go to the facade, and "see all" hands the list
 * to AllBotsScreen. Two cancellation tokens decide whether a resumed load may still touch the
 * panel.
 */
#include "src/community/BotPanelView.h"

#include "platform/di/Container.h"
#include "platform/runtime/ListPool.h"
#include "platform/runtime/OperationCanceledException.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "src/community/AllBotsScreen.h"
#include "src/community/BotView.h"
#include "src/community/IUgmcClient.h"
#include "src/community/IUgmcFacade.h"
#include "src/community/UgmcClientRequest.h"
#include "src/core/logging/Vessik.h"
#include "src/screens/IScreenManager.h"

#include <cmath>
#include <exception>
#include <memory>

namespace Orvane::Ugmc {

BotPanelView::~BotPanelView()
{
    // Gives back the list taken from the pool in the member's initialiser.
    Platform::ListPool<Bots::BotData>::Release(_loadedData);
}

void BotPanelView::Inject(Platform::Container& container)
{
    _instantiator = &container;
    // Hosts are also built without the community (a reader on its own); the strip then stays
    // hidden. In the app every lookup is bound, which the every-screen run checks.
    _ugmcFacade = container.TryResolve<IUgmcFacade>();
    _screenManager = container.TryResolve<IScreenManager>();
    _ugmcClient = container.TryResolve<IUgmcClient>();
}

void BotPanelView::Awake()
{
    if (_scroller != nullptr) {
        _scroller->SetDelegate(this);
        // Cards made through the container get their injections.
        _scroller->SetInstantiator([this](std::string_view path, Platform::Node& parent) -> Platform::Node& {
            return Platform::TemplateRegistry::Shared().Instantiate(path, &parent, true, _instantiator);
        });
    }
    if (_seeAllButton != nullptr) {
        // Normally hidden at this point, but a list that was loaded before Awake keeps the button
        // visible.
        _seeAllButton->GetNode().SetActive(!_loadedData.empty());
        _seeAllClick = _seeAllButton->onClick.Subscribe([this] { OpenAllBots(); });
    }
}

void BotPanelView::OnEnable()
{
    // Makes up for reloads that ReloadCarouselIfLive skipped while the panel was inactive.
    if (_initialized && _scroller != nullptr)
        _scroller->ReloadData();
}

void BotPanelView::OnDestroy()
{
    if (_initTokenSource)
        _initTokenSource->CancelAndDispose();
    _initTokenSource.reset();
    // Load checks this token after it resumes, before it touches the panel again.
    _lifetime.Cancel();
    // The handlers capture this panel, so they are dropped here.
    _cardClicks.clear();
}

void BotPanelView::Init(const std::string& storyGroupId, const std::string& analyticsScreenId)
{
    _storyGroupId = storyGroupId;
    _analyticsScreenId = analyticsScreenId;
    // The old load is cancelled before the checks below, so even an empty group id stops it from
    // filling the panel later.
    if (_initTokenSource && !_initTokenSource->IsCancellationRequested())
        _initTokenSource->CancelAndDispose();
    _initTokenSource.reset();

    if (storyGroupId.empty() || _ugmcClient == nullptr) {
        Hide();
        return;
    }

    _initTokenSource.emplace();
    if (_root != nullptr)
        _root->SetActive(true);
    if (_loadingState != nullptr)
        _loadingState->SetActive(true);
    // The old group's cards go at once rather than staying up until the new answer arrives. Before
    // the first Fill there is nothing to redraw.
    if (!_loadedData.empty()) {
        _loadedData.clear();
        if (_initialized)
            ReloadCarouselIfLive();
    }
    // Input stays off until Fill turns it on again.
    if (_canvasGroup != nullptr)
        _canvasGroup->SetInteractable(false);

    // Nobody awaits this task, so Load deals with cancellation and exceptions itself. It takes the
    // id and token by value, which keeps them alive in the coroutine after Init returns.
    Platform::Task<> loading = Load(this, storyGroupId, _initTokenSource->Token());
    (void)loading;
}

Platform::Task<> BotPanelView::Load(BotPanelView* self, std::string storyGroupId, Platform::CancellationToken token)
{
    // Copied out before the first suspension, because the panel may be gone on resumption and self
    // must not be read to find that out.
    const Platform::CancellationToken lifetime = self->_lifetime.Token();
    try {
        auto request = std::make_shared<Protocol::Ugmc::GetStoryGroupBots>(storyGroupId);
        // A failed load just hides the strip; it is logged below instead of interrupting the user.
        request->showPopupOnFailure = false;
        Platform::Task<std::shared_ptr<std::vector<Protocol::Ugmc::QlBotInfo>>> sending =
            request->SendAsync(*self->_ugmcClient, token);
        const std::shared_ptr<std::vector<Protocol::Ugmc::QlBotInfo>> bots = co_await sending;
        // Either token is reason enough to stop: lifetime is cancelled when the panel is
        // destroyed, token when a newer Init replaces this load. For example, if group B is
        // requested while A is loading, A's late answer ends here and cannot overwrite B.
        if (lifetime.IsCancellationRequested() || token.IsCancellationRequested())
            co_return;
        if (!bots || bots->empty()) {
            self->Hide();
            co_return;
        }
        self->Fill(*bots, storyGroupId);
    } catch (const Platform::OperationCanceledException&) {
        // A newer Init or the panel's end owns the panel now.
    } catch (const std::exception& e) {
        // The same check guards the failure path: an outdated load that fails must not hide the
        // panel while a newer one is loading.
        if (lifetime.IsCancellationRequested() || token.IsCancellationRequested())
            co_return;
        Vessik::LogError(std::string("Unable to get bot info, exception = ") + e.what(), LogChannel);
        self->Hide();
    }
}

void BotPanelView::Fill(const std::vector<Protocol::Ugmc::QlBotInfo>& bots, const std::string& storyGroupId)
{
    _loadedData.clear();
    _loadedData.reserve(bots.size());
    for (const Protocol::Ugmc::QlBotInfo& info : bots)
        _loadedData.push_back(Bots::BotData::FromInfo(info, storyGroupId));
    // The width starts at 0 and takes the template's value on the first fill. With a template
    // width of 320 it becomes 320 and stays so, since later fills no longer find it near zero.
    if (std::abs(_botViewWidth) < 0.001f)
        _botViewWidth = _botViewTemplateWidth;
    if (_seeAllButton != nullptr)
        _seeAllButton->GetNode().SetActive(true);
    if (_loadingState != nullptr)
        _loadingState->SetActive(false);
    if (_canvasGroup != nullptr)
        _canvasGroup->SetInteractable(true);
    // Set before the reload; from now on OnEnable and Init may also refresh the carousel.
    _initialized = true;
    ReloadCarouselIfLive();
}

void BotPanelView::Hide()
{
    if (_root != nullptr)
        _root->SetActive(false);
}

void BotPanelView::ReloadCarouselIfLive()
{
    // While inactive the reload is skipped, and OnEnable does it later from the same list.
    if (IsActiveAndEnabled() && _scroller != nullptr)
        _scroller->ReloadData();
}

int BotPanelView::GetNumberOfCells(Platform::RecyclingScroller&)
{
    return static_cast<int>(_loadedData.size());
}

float BotPanelView::GetCellViewSize(Platform::RecyclingScroller&, int)
{
    return _botViewWidth;
}

Platform::RecyclingScrollerCellView& BotPanelView::GetCellView(Platform::RecyclingScroller& scroller, int dataIndex,
                                                               int)
{
    Platform::RecyclingScrollerCellView& cell = scroller.GetCellView(_botViewTemplate);
    auto* view = dynamic_cast<BotView*>(&cell);
    // A cell of another type, or an index outside the list, is returned unbound rather than read
    // past the end.
    if (view != nullptr && dataIndex >= 0 && dataIndex < static_cast<int>(_loadedData.size())) {
        view->Init(_loadedData[static_cast<std::size_t>(dataIndex)]);
        // Assigning drops the card's earlier subscription: one handler per card.
        _cardClicks[view] = view->OnClick.Subscribe([this](const Bots::BotData& bot) { OnBotClicked(bot); });
    }
    return cell;
}

void BotPanelView::OnBotClicked(const Bots::BotData& bot)
{
    if (_ugmcFacade != nullptr) {
        Platform::Task<> opening = _ugmcFacade->OpenBotUrl(bot, _analyticsScreenId, std::string(OpenBotSource));
        (void)opening;
    }
    // Raised whether or not there is a facade, and without waiting for the bot to open.
    OnBotOpened.Invoke();
}

void BotPanelView::OpenAllBots()
{
    if (_screenManager == nullptr)
        return;
    // Setup copies the list, so a later Init can clear _loadedData without emptying the open
    // screen.
    if (AllBotsScreen* screen = _screenManager->CreateScreen<AllBotsScreen>())
        screen->Setup(_loadedData);
}

} // namespace Orvane::Ugmc
