#pragma once

#include <string>
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"

namespace Orvane::UI {

class InfiniteCarousel;
class InfiniteCarouselIndicatorDot;

// Page dots of a carousel, one per panel added after it was created; a click on a dot selects
// its panel. Hidden while the carousel has one panel or none (unless told otherwise).
class InfiniteCarouselDotsIndicator : public Platform::Component {
public:
    // A dot was clicked (after its panel was selected).
    Platform::Event<> OnUserInput;

    void SetCarousel(InfiniteCarousel* carousel) { _carousel = carousel; }
    // The template path of one dot (an InfiniteCarouselIndicatorDot on its root).
    void SetDotTemplate(std::string path) { _dotTemplate = std::move(path); }
    void SetDisableInSinglePanelMode(bool value) { _disableInSinglePanelMode = value; }
    const std::vector<InfiniteCarouselIndicatorDot*>& Dots() const { return _dotInstances; }

    void Awake() override;
    void OnDestroy() override;

private:
    void AddDot();
    void RemoveDot();
    void SelectDot(int index);
    void OnDotClicked(int index);
    void HideInSinglePanelMode();

    InfiniteCarousel* _carousel = nullptr;
    std::string _dotTemplate;
    bool _disableInSinglePanelMode = true;
    std::vector<InfiniteCarouselIndicatorDot*> _dotInstances;
    std::vector<Platform::Subscription> _dotClicks;
    std::vector<Platform::Subscription> _carouselEvents;
};

} // namespace Orvane::UI
