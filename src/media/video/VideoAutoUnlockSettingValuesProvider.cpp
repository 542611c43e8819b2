/*
 * Carries the switch between the settings and the auto-unlock service for the show the video
 * manager holds as current. The show is looked up at each call, so a change of show needs no
 * reset. When either service is missing, the switch reads as off and writes are dropped.
 */
#include "src/media/video/VideoAutoUnlockSettingValuesProvider.h"

#include "platform/di/Container.h"
#include "src/commerce/IAutoUnlockService.h"
#include "src/media/video/VideoScreenManager.h"

namespace Orvane::Media {

void VideoAutoUnlockSettingValuesProvider::Inject(Platform::Container& container)
{
    if (_videoManager == nullptr)
        _videoManager = container.TryResolve<VideoScreenManager>();
    if (_autoUnlockService == nullptr)
        _autoUnlockService = container.TryResolve<Commerce::IAutoUnlockService>();
}

bool VideoAutoUnlockSettingValuesProvider::GetValue() const
{
    if (_videoManager == nullptr || _autoUnlockService == nullptr)
        return false;
    return _autoUnlockService->IsAutoUnlockEnabled(_videoManager->CurrentToonId());
}

void VideoAutoUnlockSettingValuesProvider::SetValue(bool value)
{
    if (_videoManager == nullptr || _autoUnlockService == nullptr)
        return;
    _autoUnlockService->EnableAutoUnlock(_videoManager->CurrentToonId(), _videoManager->CurrentEpisode(), value);
}

} // namespace Orvane::Media
