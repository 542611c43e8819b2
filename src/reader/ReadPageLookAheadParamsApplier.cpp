#include "src/reader/ReadPageLookAheadParamsApplier.h"

#include "src/reader/IReadPageScroller.h"
#include "src/reader/ToonResourceWrapper.h"

namespace Orvane::Reader {

ReadPageLookAheadParamsApplier::ReadPageLookAheadParamsApplier(IReadPageScroller& scroller,
                                                               ToonResourceWrapper& toonResourceWrapper,
                                                               std::function<float()> screenWidth,
                                                               int lookAheadBeforeSlices, int lookAheadAfterSlices)
    : _scroller(scroller), _toonResourceWrapper(toonResourceWrapper), _screenWidth(std::move(screenWidth)),
      _lookAheadBeforeSlices(lookAheadBeforeSlices), _lookAheadAfterSlices(lookAheadAfterSlices)
{
}

void ReadPageLookAheadParamsApplier::Start()
{
    Apply();
    _toonResourceUpdated = _toonResourceWrapper.OnToonResourceUpdated().Subscribe([this] { Apply(); });
}

void ReadPageLookAheadParamsApplier::Apply()
{
    const auto& toon = _toonResourceWrapper.GetToonResource();
    if (toon && toon->type == Protocol::ToonResource::ComicType) {
        const float width = _screenWidth ? _screenWidth() : 0.0f;
        _scroller.SetLookAhead(width * static_cast<float>(_lookAheadBeforeSlices),
                               width * static_cast<float>(_lookAheadAfterSlices));
    } else {
        _scroller.SetLookAhead(0.0f, 0.0f);
    }
}

} // namespace Orvane::Reader
