/*
 * Connects the video screen's events to the hint queue. Awake subscribes to the screen being shown
 * and to overlay visibility, then installs a mode that keeps a view count in the preferences. The
 * mode passes that count along with each hint it offers, and an opening overlay also shows the
 * next hint if none is on display.
 */
#include "src/media/video/controls/VideoScreenHintController.h"

#include <memory>
#include <string>

#include "platform/di/Container.h"
#include "src/core/config/records/HintsConfig.h"
#include "src/core/storage/AppPreferences.h"
#include "src/media/IVideoScreen.h"
#include "src/media/video/controls/VideoPlayerControl.h"

namespace Orvane::Media {

int VideoScreenHintControllerShowMode::VideoScreenViewCount() const
{
    // Without a stored value the count starts at 0.
    return _preferences.GetInt(std::string(ShowVideoScreenViewCount), 0);
}

void VideoScreenHintControllerShowMode::SetVideoScreenViewCount(int value)
{
    _preferences.SetInt(std::string(ShowVideoScreenViewCount), value);
}

void VideoScreenHintControllerShowMode::TryEnqueueOpenMenuHint()
{
    _hintController.TryEnqueueHint(HintType::VideoScreenOpenMenuHint, VideoScreenViewCount());
}

void VideoScreenHintControllerShowMode::EnqueueHintsOnScreenOpen()
{
    // Read once, so both hints are offered with the same count.
    const int count = VideoScreenViewCount();
    _hintController.TryEnqueueHint(HintType::VideoScreenShowUiHint, count);
    _hintController.TryEnqueueHint(HintType::VideoScreenChangeEpisodeHint, count);
}

bool VideoScreenHintControllerShowMode::ProcessScreenOpen()
{
    // The new count is stored at once: 0 becomes 1 on the first showing, and hints offered
    // afterwards carry the raised number.
    SetVideoScreenViewCount(VideoScreenViewCount() + 1);
    return true;
}

void VideoScreenHintController::Inject(Platform::Container& container)
{
    HintControllerBase::Inject(container);
    Construct(&container.Resolve<StorageSystem::AppPreferences>());
}

void VideoScreenHintController::Awake()
{
    // Missing screen parts are skipped, leaving out just the events they would supply.
    if (_videoScreen) {
        _screenShown = _videoScreen->OnScreenShown().Subscribe([this] { ProcessScreenOpen(); });
        SetParentScreenId(_videoScreen->AnalyticsScreenId());
    }
    if (_videoPlayerControl)
        _overlayVisibility = _videoPlayerControl->OnOverlayVisibilityChanged().Subscribe(
            [this](bool visible) { OnOverlayVisibilityChanged(visible); });
    // The mode keeps references to this controller and the preferences. Without preferences no
    // mode is installed here, and overlay openings then find none to ask.
    if (_preferences)
        SetControllerMode(std::make_unique<VideoScreenHintControllerShowMode>(*this, *_preferences));
}

void VideoScreenHintController::OnOverlayVisibilityChanged(bool visible)
{
    IHintControllerMode* mode = ControllerMode();
    // Closing the overlay offers nothing.
    if (!visible || !mode)
        return;
    mode->TryEnqueueOpenMenuHint();
    // The menu hint is offered either way, but a hint already on display is not replaced from
    // here.
    if (!IsHintShowing())
        ShowNextHint();
}

} // namespace Orvane::Media
