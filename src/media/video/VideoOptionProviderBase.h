#pragma once

#include <string>
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "src/reader/IReadPageScreenSettingDropdownValueProvider.h"

namespace Platform {
class IMediaPlayer;
}

namespace Orvane::Media {

class VideoScreenManager;

// What the video screen's drop-down providers share: the playback model from the container,
// a lazily built option list and the update event, which none of them raises.
class VideoOptionProviderBase : public Platform::Component, public Reader::IReadPageScreenSettingDropdownValueProvider {
public:
    void Inject(Platform::Container& container) override;
    void SetVideoManager(VideoScreenManager* videoManager) { _videoManager = videoManager; }

    [[nodiscard]] Platform::Subscription SubscribeOnUpdate(Platform::Handler<> handler) override
    {
        return _onUpdate.Subscribe(std::move(handler));
    }
    const std::vector<Reader::ReadPageSettingOption>& GetValues() override;

protected:
    // Fills the empty list when what it needs is at hand.
    virtual void BuildValues(std::vector<Reader::ReadPageSettingOption>& values) = 0;
    // None when the model is missing or shows no player.
    Platform::IMediaPlayer* CurrentPlayer() const;
    // Lists that follow the current video are dropped whenever the model shows another player.
    void DropValuesOnPlayerChange();
    void StopDroppingValues() { _playerChanged.Reset(); }

    VideoScreenManager* _videoManager = nullptr;
    std::vector<Reader::ReadPageSettingOption> _settingValues;
    Platform::Event<> _onUpdate;

private:
    Platform::Subscription _playerChanged;
};

} // namespace Orvane::Media
