#pragma once

#include <functional>

#include "platform/runtime/Subscription.h"

namespace Orvane::Reader {

class IReadPageScroller;
class ToonResourceWrapper;

// Makes the scroller create comic cells screens ahead, so their pictures start loading
// before they scroll in; novels need none.
class ReadPageLookAheadParamsApplier {
public:
    ReadPageLookAheadParamsApplier(IReadPageScroller& scroller, ToonResourceWrapper& toonResourceWrapper,
                                   std::function<float()> screenWidth, int lookAheadBeforeSlices = 2,
                                   int lookAheadAfterSlices = 4);

    // Before the screen's first frame and its first list reload.
    void Start();

private:
    void Apply();

    IReadPageScroller& _scroller;
    ToonResourceWrapper& _toonResourceWrapper;
    std::function<float()> _screenWidth;
    int _lookAheadBeforeSlices;
    int _lookAheadAfterSlices;
    Platform::Subscription _toonResourceUpdated;
};

} // namespace Orvane::Reader
