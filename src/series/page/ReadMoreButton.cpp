/*
 * Flips the flag on a click and then picks the sprite for the new state; until the first click the
 * icon keeps the sprite it was built with.
 */
#include "src/series/page/ReadMoreButton.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace Orvane::Series {

void ReadMoreButton::Awake()
{
    if (!_parts.button)
        return;
    _clicked = _parts.button->onClick.Subscribe([this] {
        _isActivated = !_isActivated;
        if (_parts.icon)
            _parts.icon->SetSprite(_isActivated ? _parts.activatedSprite : _parts.inactivatedSprite);
    });
}

} // namespace Orvane::Series
