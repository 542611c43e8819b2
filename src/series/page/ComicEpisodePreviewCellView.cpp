/*
 * Fills a reusable preview cell and passes cover loads and taps on to its owner. The first Init
 * subscribes, later ones only swap the data, and ResetCell returns the cell to its unused state.
 */
#include "src/series/page/ComicEpisodePreviewCellView.h"

#include "platform/ui/Button.h"
#include "src/series/cards/CardCover.h"
#include "src/ui/LoadableImage.h"

namespace Orvane::Series {

void ComicEpisodePreviewCellView::Init(std::string url, int index, LoadFinished onLoadFinish, Clicked onClick)
{
    if (!_isInitialized) {
        // The handlers read the members when they run, so a later Init replaces the callbacks
        // without subscribing again.
        if (_parts.cover)
            _loaded = _parts.cover->OnLoadFinish().Subscribe([this](bool success) {
                if (success && _parts.cover)
                    CardCover::EnvelopeParent(*_parts.cover, _parts.coverFitter);
                if (_onLoadFinish)
                    _onLoadFinish(success, _parts.cover ? _parts.cover->Sprite() : nullptr);
            });
        if (onClick && _parts.button)
            _clicked = _parts.button->onClick.Subscribe([this] { OnButtonClick(); });
    }
    // The same address is not loaded twice, so a repeated Init starts no new load.
    if (url != _url) {
        _url = std::move(url);
        if (_parts.cover)
            _parts.cover->SetupIcon(_url);
    }
    _onLoadFinish = std::move(onLoadFinish);
    _onClick = std::move(onClick);
    _index = index;
    _isInitialized = true;
}

void ComicEpisodePreviewCellView::ResetCell()
{
    if (_isInitialized) {
        // Released before the cover is changed below, so that change cannot reach the old owner's
        // callback.
        _loaded.Reset();
        _clicked.Reset();
        _isInitialized = false;
    }
    _url.clear();
    if (_parts.cover)
        _parts.cover->SetupIcon("");
    _onLoadFinish = nullptr;
    _onClick = nullptr;
    _index = -1;
}

void ComicEpisodePreviewCellView::OnButtonClick()
{
    // A tap counts only once the cover is loaded.
    if (_parts.cover && _parts.cover->IsLoaded() && _onClick)
        _onClick(_index);
}

} // namespace Orvane::Series
