#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace Orvane::UI {

class InfiniteCarousel;

// Adds the panels a screen template lists, built with injection, when it starts.
class InfiniteCarouselInitialItemsSetter : public Platform::Component {
public:
    void SetCarousel(InfiniteCarousel* carousel) { _carousel = carousel; }
    // Template paths of the panels, in order.
    void SetInitialItemsTemplates(std::vector<std::string> paths) { _initialItemsTemplates = std::move(paths); }

    void Inject(Platform::Container& container) override { _instantiator = &container; }
    void Start() override;

private:
    Platform::Container* _instantiator = nullptr;
    InfiniteCarousel* _carousel = nullptr;
    std::vector<std::string> _initialItemsTemplates;
};

} // namespace Orvane::UI
