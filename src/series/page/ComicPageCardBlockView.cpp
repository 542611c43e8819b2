/*
 * Fills the header card of a series page from a title record and the reader's access data. Init
 * hands over to a coroutine that stores the title, asks the server for its media when the record
 * has no cover address, sets up the cover and ends in Refresh. SetToon and the update methods push
 * later changes into the same widgets. _toonResource carries the title between these calls, and
 * Refresh does nothing until Init has set _isInitialized. Dispose empties the card so that Init
 * can fill it again.
 */
#include "src/series/page/ComicPageCardBlockView.h"

#include <exception>
#include <string>

#include "platform/runtime/OperationCanceledException.h"
#include "platform/ui/Text.h"
#include "src/backend/records/ToonIncludeFlags.h"
#include "src/backend/requests/catalogue/GetToonByIdRequest.h"
#include "src/backend/resources/MediaResourceExtensions.h"
#include "src/backend/resources/ToonResourceExtensions.h"
#include "src/core/logging/Vessik.h"
#include "src/core/util/NumbersDisplayExtensions.h"
#include "src/series/cards/CardCover.h"
#include "src/series/cards/ContentCategoryTag.h"
#include "src/series/labels/ComicPageLabelsContainer.h"
#include "src/series/page/ComicPageReadingProgressView.h"
#include "src/series/page/ComicPageReleaseStateView.h"
#include "src/series/page/PageFailures.h"
#include "src/ui/LoadableImage.h"

namespace Orvane::Series {

namespace {

// A null text is skipped, since the widgets are optional, and a string that is already shown is
// not set a second time.
void SetIfDiffers(Platform::Text* text, const std::string& value)
{
    if (text && text->GetText() != value)
        text->SetText(value);
}

} // namespace

void ComicPageCardBlockView::OnDestroy()
{
    // A running InitAsync holds this token and throws after its wait once it is cancelled, so it
    // does not go on to the widgets. Dropping the subscription ends the handler that captured
    // this.
    _lifetime.Cancel();
    _coverLoaded.Reset();
}

Platform::Task<bool> ComicPageCardBlockView::Init(std::shared_ptr<Protocol::ToonResource> toonResource,
                                                  std::shared_ptr<Protocol::ToonAccessData> access,
                                                  Protocol::IGameClient* client)
{
    return InitAsync(std::move(toonResource), std::move(access), client, _lifetime.Token());
}

// The shared pointers and the token are taken by value because a coroutine keeps such parameters
// in its frame across co_await, where references could dangle. The client is a raw pointer and has
// to outlive the request.
Platform::Task<bool> ComicPageCardBlockView::InitAsync(std::shared_ptr<Protocol::ToonResource> toonResource,
                                                       std::shared_ptr<Protocol::ToonAccessData> access,
                                                       Protocol::IGameClient* client,
                                                       Platform::CancellationToken lifetime)
{
    // Records are compared by title text, not by id. On a match nothing is fetched or redrawn and
    // the access data passed here is not applied; Refresh is the way to bring in new access for
    // the same title.
    if (_isInitialized && _toonResource && toonResource && _toonResource->title == toonResource->title)
        co_return true;
    // Subscribed only on the first Init, or the first after Dispose, so moving to another title
    // does not add a second handler. The cover is fitted to its parent only after a successful
    // load.
    if (!_isInitialized && _parts.cover)
        _coverLoaded = _parts.cover->OnLoadFinish().Subscribe([this](bool success) {
            if (success && _parts.cover)
                CardCover::EnvelopeParent(*_parts.cover, _parts.coverFitter);
        });
    _toonResource = toonResource;
    _isInitialized = true;
    if (_parts.contentCategoryTag)
        _parts.contentCategoryTag->SetCategory(
            toonResource ? Protocol::ToonResourceExtensions::GetToonTypeSingle(*toonResource) : std::nullopt);
    // Without a title, _toonResource is null as well, so Refresh ends in ResetView. This counts as
    // success.
    if (!toonResource) {
        Refresh(access);
        co_return true;
    }
    const Protocol::CoverType coverType = _parts.loadableImageCoverType;
    // With no client the request is skipped, and the cover is set up from whatever the record
    // holds, or from an empty string if it has no address.
    if (!Protocol::MediaResourceExtensions::HasCoverUrl(toonResource->media, coverType) && client) {
        try {
            auto request = std::make_shared<Protocol::GetToonByIdRequest>(toonResource->id);
            request->includeFlags = Protocol::ToonIncludeFlags::Media;
            auto sending = request->SendAsync(*client, lifetime);
            auto response = co_await sending;
            // The view may be destroyed during the wait. The exception lands in the catch below,
            // which passes cancellations on.
            if (lifetime.IsCancellationRequested())
                throw Platform::OperationCanceledException();
            // Only the media is copied, and into the caller's shared record, so other holders of
            // the record get the cover address too.
            if (response && response->data)
                toonResource->media = response->data->media;
        } catch (...) {
            const std::exception_ptr failure = std::current_exception();
            // A cancelled token makes any failure count as a cancellation. Other failures are
            // logged and become false, and the cover and texts are then not updated.
            if (PageFailures::IsCancellation(failure) || lifetime.IsCancellationRequested())
                throw;
            Vessik::LogError("Unable to get (update) media for toon [" + std::to_string(toonResource->id) +
                                 "]. Reason: " + PageFailures::Describe(failure),
                             LogChannel);
            co_return false;
        }
    }
    if (_parts.cover)
        _parts.cover->SetupIcon(
            Protocol::ToonResourceExtensions::GetCoverUrl(toonResource.get(), coverType, true).value_or(""));
    Refresh(access);
    co_return true;
}

// Swaps the record without fetching media or touching the cover and the category tag; those belong
// to Init. Before Init the record is only stored.
void ComicPageCardBlockView::SetToon(std::shared_ptr<Protocol::ToonResource> toonResource,
                                     const std::shared_ptr<Protocol::ToonAccessData>& access)
{
    _toonResource = std::move(toonResource);
    Refresh(access);
}

void ComicPageCardBlockView::Refresh(const std::shared_ptr<Protocol::ToonAccessData>& access)
{
    if (!_isInitialized)
        return;
    if (!_toonResource) {
        ResetView();
        return;
    }
    SetIfDiffers(_parts.nameText, _toonResource->title);
    SetIfDiffers(_parts.viewsCountText, Extensions::NumbersDisplayExtensions::To1kString(_toonResource->viewsCount));
    if (_parts.releaseStateView)
        _parts.releaseStateView->SetReleaseState(_toonResource->isCompleted);
    if (_parts.labelsContainer)
        _parts.labelsContainer->SetData(access, _toonResource);
}

// Reaches the badges alone and does not look at _isInitialized, so the title passed along may be
// null.
void ComicPageCardBlockView::UpdateWhenAccessDataUpdated(const std::shared_ptr<Protocol::ToonAccessData>& access)
{
    if (_parts.labelsContainer)
        _parts.labelsContainer->SetData(access, _toonResource);
}

void ComicPageCardBlockView::SetReadingProgress(float progress)
{
    if (_parts.readingProgressView)
        _parts.readingProgressView->SetProgress(progress);
}

void ComicPageCardBlockView::Dispose()
{
    // Both fields have to be cleared: otherwise an Init with the same title would return early and
    // leave the emptied card as it is.
    _toonResource.reset();
    _isInitialized = false;
    // Ended before the cover is set up again below, so that change no longer reaches the handler.
    // The next Init subscribes anew.
    _coverLoaded.Reset();
    if (_parts.cover)
        _parts.cover->SetupIcon("");
    if (_parts.labelsContainer)
        _parts.labelsContainer->SetData(nullptr, nullptr);
    SetReadingProgress(0.0f);
    ResetView();
    if (_parts.releaseStateView)
        _parts.releaseStateView->ResetView();
}

// Clears what Refresh writes except the badges, which Dispose empties itself.
void ComicPageCardBlockView::ResetView()
{
    SetIfDiffers(_parts.nameText, "");
    SetIfDiffers(_parts.viewsCountText, "");
    if (_parts.releaseStateView)
        _parts.releaseStateView->SetReleaseState(false);
}

} // namespace Orvane::Series
