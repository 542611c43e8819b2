/*
 * Shows a list of bots in a recycling scroller and opens a bot when its card is clicked. Inject
 * supplies the container and the facade, Setup copies the list and builds the scroller controller,
 * and each card the controller binds is then hooked up in OnDataView. Inject and SetViews have to
 * come before Setup, which hands the container and the scroller to the controller.
 */
#include "src/community/AllBotsScreen.h"

#include "platform/di/Container.h"
#include "platform/ui/Button.h"
#include "platform/ui/RecyclingScroller.h"
#include "src/community/BotCardView.h"
#include "src/community/BotPanelView.h"
#include "src/community/IUgmcFacade.h"

namespace Orvane {

void AllBotsScreen::Inject(Platform::Container& container)
{
    BaseScreen::Inject(container);
    _container = &container;
    _ugmcFacade = &container.Resolve<Ugmc::IUgmcFacade>();
}

void AllBotsScreen::Awake()
{
    if (_closeButton != nullptr)
        _closeClick = _closeButton->onClick.Subscribe([this] { CloseScreen(false); });
}

void AllBotsScreen::Setup(const std::vector<Ugmc::Bots::BotData>& botsData)
{
    // A call without a scroller leaves the flag unset, so Setup can still succeed later; after one
    // success, further lists are ignored.
    if (_isInitialized || _scroller == nullptr)
        return;
    _isInitialized = true;
    _bots = botsData;
    _scrollerController = std::make_unique<UI::DataListScrollerController<Ugmc::Bots::BotData>>(
        _scrollerSettings, nullptr, _container, *_scroller);
    // Subscribed before SetData so that no card can be bound unheard.
    _dataViews = _scrollerController->OnSetDataViewValue.Subscribe(
        [this](UI::ScrollerDataView<Ugmc::Bots::BotData>& view, int, const Ugmc::Bots::BotData*) { OnDataView(view); });
    // The controller gets a pointer to the member, not to the caller's list. _bots is declared
    // before the controller and so outlives it.
    _scrollerController->SetData(&_bots);
}

void AllBotsScreen::OnDataView(UI::ScrollerDataView<Ugmc::Bots::BotData>& view)
{
    auto* card = dynamic_cast<BotCardView*>(&view);
    if (card == nullptr)
        return;
    // Assigning drops the card's earlier subscription: one handler per card.
    _cardClicks[card] = card->OnClick.Subscribe([this](const Ugmc::Bots::BotData& bot) {
        if (_ugmcFacade == nullptr)
            return;
        Platform::Task<> opening =
            _ugmcFacade->OpenBotUrl(bot, std::string(ScreenId), std::string(Ugmc::BotPanelView::OpenBotSource));
        (void)opening;
    });
}

} // namespace Orvane
