/*
 * Blends one bar's colour and width between its idle and selected looks.
 */
#include "src/media/audio/AudioPlaybackSpeedScrollerBar.h"

#include <algorithm>

#include "platform/scene/RectTransform.h"
#include "platform/ui/Image.h"

namespace Orvane::Media {

void AudioPlaybackSpeedScrollerBar::SetSelectedValue(float value)
{
    const float t = std::clamp(value, 0.0f, 1.0f);
    // Kept before the image check, so SelectedValue also answers without an image.
    _selected = t;
    if (_image == nullptr)
        return;
    _image->SetColor(Platform::Color::Lerp(_look.deselectedColor, _look.selectedColor, t));
    // Widths of 6 idle and 14 selected give 10 at t = 0.5; a sprite radius of 32 then needs a
    // multiplier of 32 / 5 = 6.4.
    const float width = _look.deselectedWidth + t * (_look.selectedWidth - _look.deselectedWidth);
    _image->GetNode().Transform().SetSizeWithCurrentAnchors(Platform::RectTransform::Axis::Horizontal, width);
    // Rounded ends stay half circles at any width.
    if (width > 0.0f)
        _image->SetPixelsPerUnitMultiplier(_look.spriteCornerRadius / (width * 0.5f));
}

} // namespace Orvane::Media
