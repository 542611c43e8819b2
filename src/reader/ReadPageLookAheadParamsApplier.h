#pragma once

#include <functional>
#include <memory>

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"

namespace Platform {
class RecyclingScroller;
}

namespace Orvane::Reader {

class IReadPageScroller;
class ToonResourceWrapper;

// Makes the scroller create comic cells screens ahead, so their pictures start loading
// before they scroll in; novels need none. Placed on the screen before the screen itself, so
// that its first-frame step runs before the screen's first list reload.
class ReadPageLookAheadParamsApplier : public Platform::Component {
public:
    static constexpr int DefaultLookAheadBeforeSlices = 2;
    static constexpr int DefaultLookAheadAfterSlices = 4;

    ReadPageLookAheadParamsApplier();
    ~ReadPageLookAheadParamsApplier() override;

    // Template settings: the list and the width of the screen's rectangle, the unit of the
    // look-ahead.
    void SetScroller(Platform::RecyclingScroller& scroller);
    void SetScroller(IReadPageScroller* scroller) { _scroller = scroller; }
    void SetScreenWidth(std::function<float()> screenWidth) { _screenWidth = std::move(screenWidth); }
    void SetLookAheadSlices(int before, int after)
    {
        _lookAheadBeforeSlices = before;
        _lookAheadAfterSlices = after;
    }

    void Inject(Platform::Container& container) override;
    void Construct(ToonResourceWrapper& toonResourceWrapper) { _toonResourceWrapper = &toonResourceWrapper; }

    void Start() override;
    void OnDestroy() override;

private:
    void Apply();

    std::unique_ptr<IReadPageScroller> _ownScroller;
    IReadPageScroller* _scroller = nullptr;
    std::function<float()> _screenWidth;
    int _lookAheadBeforeSlices = DefaultLookAheadBeforeSlices;
    int _lookAheadAfterSlices = DefaultLookAheadAfterSlices;
    ToonResourceWrapper* _toonResourceWrapper = nullptr;
    Platform::Subscription _toonResourceUpdated;
};

} // namespace Orvane::Reader
