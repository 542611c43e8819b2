#include "src/media/video/controls/DisabledAudioView.h"

#include "platform/di/Container.h"
#include "platform/media/DeviceMuteState.h"
#include "platform/ui/CanvasGroup.h"

namespace Orvane::Media {

void DisabledAudioView::Inject(Platform::Container& container)
{
    // A desktop has no mute switch: the state is bound only where a device reports one.
    Construct(container.TryResolve<Platform::DeviceMuteState>());
}

void DisabledAudioView::Awake()
{
    Apply(_muteState && _muteState->IsMuted());
    if (_muteState)
        _muteChanged = _muteState->OnMuteChanged().Subscribe([this](bool muted) { Apply(muted); });
}

void DisabledAudioView::OnDestroy()
{
    _muteChanged.Reset();
}

void DisabledAudioView::Apply(bool muted)
{
    if (_canvasGroup)
        _canvasGroup->SetAlpha(muted ? 1.0f : 0.0f);
}

} // namespace Orvane::Media
