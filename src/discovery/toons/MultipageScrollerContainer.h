#pragma once

#include "platform/scene/Component.h"
#include "src/ui/ScrollerControllerSettings.h"

namespace Platform {
class Node;
class RecyclingScroller;
} // namespace Platform
namespace Orvane::UI {
class ScrollRectRefreshIndicator;
}

namespace Orvane::Discovery {

// What one catalogue view lists into: its layout, scroller, optional pull-to-refresh and the
// two containers that tell a list with titles from an empty one.
class MultipageScrollerContainer final : public Platform::Component {
public:
    // Template settings.
    void SetParts(UI::ScrollerControllerSettings settings, Platform::RecyclingScroller* scroller,
                  UI::ScrollRectRefreshIndicator* refreshIndicator, Platform::Node* hasComicsContainer,
                  Platform::Node* noComicsContainer)
    {
        _settings = std::move(settings);
        _scroller = scroller;
        _refreshIndicator = refreshIndicator;
        _hasComicsContainer = hasComicsContainer;
        _noComicsContainer = noComicsContainer;
    }

    UI::ScrollerControllerSettings& ScrollerControllerSettings() { return _settings; }
    Platform::RecyclingScroller* Scroller() const { return _scroller; }
    UI::ScrollRectRefreshIndicator* ScrollRectRefreshIndicator() const { return _refreshIndicator; }
    Platform::Node* HasComicsContainer() const { return _hasComicsContainer; }
    Platform::Node* NoComicsContainer() const { return _noComicsContainer; }

private:
    UI::ScrollerControllerSettings _settings;
    Platform::RecyclingScroller* _scroller = nullptr;
    UI::ScrollRectRefreshIndicator* _refreshIndicator = nullptr;
    Platform::Node* _hasComicsContainer = nullptr;
    Platform::Node* _noComicsContainer = nullptr;
};

} // namespace Orvane::Discovery
