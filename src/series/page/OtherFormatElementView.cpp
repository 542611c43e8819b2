/*
 * Fills one element with a cover and a type tag and opens the series on a tap. Init may be called
 * again with new data: it subscribes once and reloads the cover only when the address changes.
 * ResetElement ends the subscriptions and clears the cover, so that the element can be filled
 * anew.
 */
#include "src/series/page/OtherFormatElementView.h"

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "src/series/cards/CardCover.h"
#include "src/series/cards/ContentCategoryTag.h"
#include "src/series/page/ComicPageScreensManager.h"
#include "src/ui/LoadableImage.h"

namespace Orvane::Series {

void OtherFormatElementView::Inject(Platform::Container& container)
{
    _comicPageScreensManager = container.TryResolve<ComicPageScreensManager>();
}

void OtherFormatElementView::Awake()
{
    // Init may run before Awake, and hiding the tag then would undo what it showed.
    if (!_isInitialized)
        ShowTag(false);
}

void OtherFormatElementView::ShowTag(bool shown)
{
    if (_parts.contentCategoryTag)
        _parts.contentCategoryTag->GetNode().SetActive(shown);
}

void OtherFormatElementView::Init(std::shared_ptr<Protocol::ToonResource> toonResource, std::string url,
                                  std::optional<Protocol::ToonTypeSingle> type)
{
    if (!_isInitialized) {
        if (_parts.button)
            _clicked = _parts.button->onClick.Subscribe([this] { OnClick(); });
        // Subscribed before SetupIcon below, so a cover that finishes loading at once is still
        // fitted.
        if (_parts.cover)
            _loaded = _parts.cover->OnLoadFinish().Subscribe([this](bool success) {
                if (success && _parts.cover)
                    CardCover::EnvelopeParent(*_parts.cover, _parts.coverFitter);
            });
    }
    _toonResource = std::move(toonResource);
    if (url != _url) {
        _url = std::move(url);
        if (_parts.cover)
            _parts.cover->SetupIcon(_url);
    }
    if (_parts.contentCategoryTag) {
        ShowTag(true);
        _parts.contentCategoryTag->SetCategory(type);
    }
    _isInitialized = true;
}

void OtherFormatElementView::ResetElement()
{
    if (_isInitialized) {
        _clicked.Reset();
        _loaded.Reset();
        _isInitialized = false;
    }
    // Without this, an Init with the same address would see no change and leave the cover empty.
    _url.clear();
    if (_parts.cover)
        _parts.cover->SetupIcon("");
    ShowTag(false);
}

void OtherFormatElementView::OnClick()
{
    // A tap before the cover has loaded does nothing.
    if (_parts.cover && _parts.cover->IsLoaded() && _comicPageScreensManager && _toonResource)
        _comicPageScreensManager->Open(_toonResource);
}

} // namespace Orvane::Series
