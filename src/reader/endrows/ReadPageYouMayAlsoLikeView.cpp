/*
 * Points the recommendations strip at the title held by the shared wrapper, at start and again
 * when the wrapper reports an update, until destruction drops the subscription.
 */
#include "src/reader/endrows/ReadPageYouMayAlsoLikeView.h"

#include "platform/di/Container.h"
#include "src/backend/records/ToonTypeSingle.h"
#include "src/discovery/IYouMayAlsoLike.h"
#include "src/reader/ToonResourceWrapper.h"

namespace Orvane::Reader {

void ReadPageYouMayAlsoLikeView::Inject(Platform::Container& container)
{
    if (auto* wrapper = container.TryResolve<ToonResourceWrapper>())
        Construct(*wrapper);
}

void ReadPageYouMayAlsoLikeView::Start()
{
    if (!_toonResourceWrapper)
        return;
    UpdateStrip();
    _toonResourceUpdated = _toonResourceWrapper->OnToonResourceUpdated().Subscribe([this] { UpdateStrip(); });
}

void ReadPageYouMayAlsoLikeView::OnDestroy()
{
    _toonResourceUpdated.Reset();
}

void ReadPageYouMayAlsoLikeView::UpdateStrip()
{
    const auto& toon = _toonResourceWrapper->GetToonResource();
    // _toonId starts empty, so the first title passes; a later update with the same id stops here
    // and leaves the strip as it is.
    if (!toon || !_youMayAlsoLike || _toonId == toon->id)
        return;
    _toonId = toon->id;
    _youMayAlsoLike->SetContentType(Protocol::ToonTypeSingleExtensions::FromString(toon->type), toon->id);
}

} // namespace Orvane::Reader
