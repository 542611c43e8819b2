/*
 * Chooses between the two closing keys and localizes the text with the result, once at Start and
 * again on every resource update until OnDestroy drops the subscription.
 */
#include "src/reader/endrows/ReadPageEndMessageView.h"

#include <string>

#include "platform/di/Container.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/reader/ToonResourceWrapper.h"

namespace Orvane::Reader {

void ReadPageEndMessageView::Inject(Platform::Container& container)
{
    if (auto* wrapper = container.TryResolve<ToonResourceWrapper>())
        Construct(*wrapper);
}

void ReadPageEndMessageView::Start()
{
    UpdateMessage();
    if (_toonResourceWrapper)
        _toonResourceUpdated = _toonResourceWrapper->OnToonResourceUpdated().Subscribe([this] { UpdateMessage(); });
}

void ReadPageEndMessageView::OnDestroy()
{
    _toonResourceUpdated.Reset();
}

void ReadPageEndMessageView::UpdateMessage()
{
    if (!_messageText || !_toonResourceWrapper)
        return;
    const auto& toon = _toonResourceWrapper->GetToonResource();
    // Being completed is not enough: a completed title that still has a downloadable episode ahead
    // gets the "to be continued" key, and so does a null title.
    const bool seasonEnd = !_toonResourceWrapper->HasNextDownloadableEpisode() && toon && toon->isCompleted;
    _messageText->Localize(std::string(seasonEnd ? SeasonEndKey : ToBeContinuedKey),
                           std::vector<Localization::LocPair>{});
}

} // namespace Orvane::Reader
