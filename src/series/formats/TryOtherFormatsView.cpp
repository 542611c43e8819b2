/*
 * Keeps one title, shows its content type on the tag and turns button clicks into an event that
 * carries the title.
 */
#include "src/series/formats/TryOtherFormatsView.h"

#include "platform/ui/Button.h"
#include "src/backend/resources/ToonResourceExtensions.h"
#include "src/series/cards/ContentCategoryTag.h"

namespace Orvane::Series {

void TryOtherFormatsView::Awake()
{
    if (_button)
        _clicked = _button->onClick.Subscribe([this] {
            // Clicks on an icon without a title are dropped, so listeners never receive null.
            if (_toonResource)
                _onClick.Invoke(_toonResource);
        });
}

void TryOtherFormatsView::SetToonResource(std::shared_ptr<Protocol::ToonResource> toon)
{
    _toonResource = std::move(toon);
    if (_tag)
        _tag->SetCategory(_toonResource ? Protocol::ToonResourceExtensions::GetToonTypeSingle(*_toonResource)
                                        : std::nullopt);
}

} // namespace Orvane::Series
