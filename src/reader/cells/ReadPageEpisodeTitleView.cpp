/*
 * Writes an episode's number into its heading once the episode is loaded. Refresh selects the
 * episode and tries at once; if it is not loaded yet, the update event, subscribed to only while
 * the view is enabled, tries again later.
 */
#include "src/reader/cells/ReadPageEpisodeTitleView.h"

#include <string>

#include "platform/di/Container.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/reader/ToonResourceWrapper.h"

namespace Orvane::Reader {

void ReadPageEpisodeTitleView::Inject(Platform::Container& container)
{
    if (auto* toonResourceWrapper = container.TryResolve<ToonResourceWrapper>())
        Construct(*toonResourceWrapper);
}

void ReadPageEpisodeTitleView::OnEnable()
{
    if (_toonResourceWrapper) {
        _toonResourceUpdated = _toonResourceWrapper->OnToonResourceUpdated().Subscribe([this] {
            ResolveEpisode();
            RefreshTitle();
        });
    }
    RefreshTitle();
}

void ReadPageEpisodeTitleView::OnDisable()
{
    _toonResourceUpdated.Reset();
}

void ReadPageEpisodeTitleView::Refresh(int episodeId)
{
    _episodeId = episodeId;
    ResolveEpisode();
    RefreshTitle();
}

void ReadPageEpisodeTitleView::ResolveEpisode()
{
    if (_toonResourceWrapper == nullptr || !_toonResourceWrapper->IsEpisodeLoaded(_episodeId))
        return;
    _episodeResource = _toonResourceWrapper->GetEpisode(_episodeId);
    // Marks the label as out of date; RefreshTitle clears the mark after writing, so repeated
    // calls without newly resolved data do nothing.
    _updateRequired = true;
}

void ReadPageEpisodeTitleView::RefreshTitle()
{
    // With no label set the mark stays, so a later call can still write the number.
    if (!_episodeResource || !_updateRequired || _title == nullptr)
        return;
    // Kept as the label's pairs, so its own localizing when it wakes and on language changes
    // fills the number in again instead of showing the bare placeholder.
    _title->Localize(_titleKey, {Localization::LocPair(std::string(NumberSubstitutionKey), _episodeResource->number)});
    _updateRequired = false;
}

} // namespace Orvane::Reader
