/*
 * Shows the titles of one server block in a recycling list with a header and a close button. Awake
 * builds the list controller and the close subscription from the parts set earlier. SetBlockData
 * then copies the block's non-null titles into the screen and hands the controller a pointer to
 * that copy.
 */
#include "src/discovery/home/SpotlightScreen.h"

#include "platform/di/Container.h"
#include "platform/ui/Button.h"
#include "platform/ui/RecyclingScroller.h"
#include "platform/ui/Text.h"

namespace Orvane::Discovery {

void SpotlightScreen::Inject(Platform::Container& container)
{
    BaseScreen::Inject(container);
    _container = &container;
}

void SpotlightScreen::Awake()
{
    BaseScreen::Awake();
    if (_scroller)
        _scrollerController = std::make_unique<UI::DataListScrollerController<Protocol::ToonResource>>(
            _scrollerControllerSettings, nullptr, _container, *_scroller);
    if (_closeButton)
        _closeClick = _closeButton->onClick.Subscribe([this] { CloseScreen(false); });
}

void SpotlightScreen::OnDestroy()
{
    _closeClick.Reset();
    _scrollerController.reset();
    BaseScreen::OnDestroy();
}

void SpotlightScreen::SetBlockData(
    const Protocol::BlockResponseData<Protocol::ConfigurableToonsResponseData>& blockData)
{
    _header = blockData.title;
    if (_headerText)
        _headerText->SetText(_header);
    _toons.clear();
    if (blockData.data && blockData.data->toons)
        for (const auto& toon : *blockData.data->toons)
            if (toon)
                _toons.push_back(*toon);
    if (_scrollerController) {
        // _toons keeps its address between calls, so the null makes the refilled list arrive as a
        // change of pointer.
        _scrollerController->SetData(nullptr);
        _scrollerController->SetData(&_toons);
    }
}

} // namespace Orvane::Discovery
