/*
 * Sets how far outside the visible area the list builds its cells, by the type of the current
 * title. Start applies this once and again on each title update until OnDestroy. New slice counts,
 * widths or scrollers are only stored, so they take effect at the next apply.
 */
#include "src/reader/ReadPageLookAheadParamsApplier.h"

#include "platform/di/Container.h"
#include "src/reader/IReadPageScroller.h"
#include "src/reader/ToonResourceWrapper.h"
#include "src/reader/screen/ReadPageRecyclingScroller.h"

namespace Orvane::Reader {

ReadPageLookAheadParamsApplier::ReadPageLookAheadParamsApplier() = default;
// Defined here, where IReadPageScroller is a complete type, as the owning pointer needs for
// deletion.
ReadPageLookAheadParamsApplier::~ReadPageLookAheadParamsApplier() = default;

void ReadPageLookAheadParamsApplier::SetScroller(Platform::RecyclingScroller& scroller)
{
    _ownScroller = std::make_unique<ReadPageRecyclingScroller>(scroller);
    _scroller = _ownScroller.get();
}

void ReadPageLookAheadParamsApplier::Inject(Platform::Container& container)
{
    Construct(container.Resolve<ToonResourceWrapper>());
}

void ReadPageLookAheadParamsApplier::Start()
{
    Apply();
    if (_toonResourceWrapper)
        _toonResourceUpdated = _toonResourceWrapper->OnToonResourceUpdated().Subscribe([this] { Apply(); });
}

void ReadPageLookAheadParamsApplier::OnDestroy()
{
    _toonResourceUpdated.Reset();
}

void ReadPageLookAheadParamsApplier::Apply()
{
    if (_scroller == nullptr)
        return;
    const auto* toon = _toonResourceWrapper ? _toonResourceWrapper->GetToonResource().get() : nullptr;
    if (toon && toon->type == Protocol::ToonResource::ComicType) {
        // At the default 2 and 4 slices, a width of 1000 gives 2000 before and 4000 after.
        const float width = _screenWidth ? _screenWidth() : 0.0f;
        _scroller->SetLookAhead(width * static_cast<float>(_lookAheadBeforeSlices),
                                width * static_cast<float>(_lookAheadAfterSlices));
    } else {
        _scroller->SetLookAhead(0.0f, 0.0f);
    }
}

} // namespace Orvane::Reader
