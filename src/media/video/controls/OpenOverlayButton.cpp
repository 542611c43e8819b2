/*
 * Passes taps on to the player control: one component opens the overlay while enabled, the other
 * closes the subtitles drop-down from Awake until destroyed, and neither subscribes if a part is
 * missing.
 */
#include "src/media/video/controls/OpenOverlayButton.h"

#include "platform/ui/Button.h"
#include "src/media/video/controls/VideoPlayerControl.h"
#include "src/ui/helpers/PointerClickHelper.h"

namespace Orvane::Media {

void OpenOverlayButton::OnEnable()
{
    if (_openOverlayButton && _control)
        _click = _openOverlayButton->onClick.Subscribe([this] { _control->OpenOverlay(); });
}

void SubtitleSection::Awake()
{
    if (_pointerClickHelper && _videoPlayerControl)
        _click = _pointerClickHelper->OnPointerClick().Subscribe(
            [this] { _videoPlayerControl->ChangeSubtitlesDropdown(false); });
}

} // namespace Orvane::Media
