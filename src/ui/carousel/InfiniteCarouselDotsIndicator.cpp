/*
 * Keeps a row of dots in step with a carousel through its events: a panel added appends a dot, a
 * panel removed drops the last one, and a new selection restyles them all. A click goes the other
 * way: it sets the carousel's selected panel, whose change event then moves the lit dot. The
 * carousel has to be set before Awake, where the subscriptions are made; OnDestroy drops them
 * together with those to the dots.
 */
#include "src/ui/carousel/InfiniteCarouselDotsIndicator.h"

#include "platform/scene/TemplateRegistry.h"
#include "src/core/logging/Vessik.h"
#include "src/ui/carousel/InfiniteCarousel.h"
#include "src/ui/carousel/InfiniteCarouselIndicatorDot.h"

namespace Orvane::UI {

void InfiniteCarouselDotsIndicator::Awake()
{
    if (_carousel == nullptr)
        return;
    _carouselEvents.reserve(3);
    _carouselEvents.push_back(_carousel->OnPanelAdded.Subscribe([this] { AddDot(); }));
    _carouselEvents.push_back(_carousel->OnPanelRemoved.Subscribe([this] { RemoveDot(); }));
    _carouselEvents.push_back(_carousel->OnSelectedPanelIndexChanged.Subscribe([this](int i) { SelectDot(i); }));
    HideInSinglePanelMode();
}

void InfiniteCarouselDotsIndicator::OnDestroy()
{
    _carouselEvents.clear();
    _dotClicks.clear();
}

void InfiniteCarouselDotsIndicator::HideInSinglePanelMode()
{
    if (_disableInSinglePanelMode && _carousel->PanelsCount() <= 1)
        GetNode().SetActive(false);
}

void InfiniteCarouselDotsIndicator::AddDot()
{
    Platform::Node& node = Platform::TemplateRegistry::Shared().Instantiate(_dotTemplate, &GetNode());
    auto* dot = node.GetComponent<InfiniteCarouselIndicatorDot>();
    if (dot == nullptr) {
        Logging::Vessik::LogError("Unable to add a dot: the template " + _dotTemplate + " has no dot",
                                  "InfiniteCarouselDotsIndicator");
        node.Destroy();
        return;
    }
    // The index is the list's size before the dot is appended, so three dots get 0, 1 and 2. The
    // first starts lit, without animation.
    dot->Index = static_cast<int>(_dotInstances.size());
    dot->SetState(_dotInstances.empty(), false);
    _dotInstances.push_back(dot);
    _dotClicks.push_back(dot->OnClick.Subscribe([this](int index) { OnDotClicked(index); }));
    if (_disableInSinglePanelMode && _carousel->PanelsCount() > 1)
        GetNode().SetActive(true);
}

void InfiniteCarouselDotsIndicator::RemoveDot()
{
    // Whichever panel went, the last dot goes, so the remaining indexes stay 0 to n - 1 without
    // renumbering. _dotClicks and _dotInstances grow and shrink together, and the click
    // subscription is dropped while its dot still exists.
    if (!_dotInstances.empty()) {
        _dotClicks.pop_back();
        _dotInstances.back()->GetNode().Destroy();
        _dotInstances.pop_back();
    }
    HideInSinglePanelMode();
}

void InfiniteCarouselDotsIndicator::SelectDot(int index)
{
    for (std::size_t i = 0; i < _dotInstances.size(); ++i)
        _dotInstances[i]->SetState(static_cast<int>(i) == index, true);
}

void InfiniteCarouselDotsIndicator::OnDotClicked(int index)
{
    _carousel->SetSelectedPanelIndex(index);
    OnUserInput();
}

} // namespace Orvane::UI
