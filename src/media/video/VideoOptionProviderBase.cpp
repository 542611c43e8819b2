/*
 * Finds the playback model, hands out the option list a subclass builds, and empties that list
 * when the model reports another player.
 */
#include "src/media/video/VideoOptionProviderBase.h"

#include "platform/di/Container.h"
#include "src/media/video/VideoScreenManager.h"

namespace Orvane::Media {

void VideoOptionProviderBase::Inject(Platform::Container& container)
{
    if (_videoManager == nullptr)
        _videoManager = container.TryResolve<VideoScreenManager>();
}

const std::vector<Reader::ReadPageSettingOption>& VideoOptionProviderBase::GetValues()
{
    // An empty list doubles as the "not built" mark, so a build that added nothing runs again at
    // the next call.
    if (_settingValues.empty())
        BuildValues(_settingValues);
    return _settingValues;
}

Platform::IMediaPlayer* VideoOptionProviderBase::CurrentPlayer() const
{
    return _videoManager ? _videoManager->CurrentPlayer() : nullptr;
}

void VideoOptionProviderBase::DropValuesOnPlayerChange()
{
    if (_videoManager)
        _playerChanged = _videoManager->OnVideoPlayerChanged().Subscribe([this] { _settingValues.clear(); });
}

} // namespace Orvane::Media
