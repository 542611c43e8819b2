/*
 * Offers a boolean setting whose value lives in a service instead of in the component. SetServices
 * or Inject supplies the two services; GetValue and SetValue then work on them directly.
 */
#pragma once

#include "platform/runtime/Event.h"
#include "platform/scene/Component.h"
#include "src/reader/IReadPageScreenSettingValueProvider.h"

namespace Orvane::Commerce {
class IAutoUnlockService;
}

namespace Orvane::Media {

class VideoScreenManager;

// The current show's auto-unlock switch; read from the service at every call, never announced.
class VideoAutoUnlockSettingValuesProvider final : public Platform::Component,
                                                   public Reader::IReadPageScreenSettingValueProvider<bool> {
public:
    void Inject(Platform::Container& container) override;
    // Pointers given here before Inject are kept, since Inject fills in only those that are still
    // null.
    void SetServices(VideoScreenManager* videoManager, Commerce::IAutoUnlockService* autoUnlockService)
    {
        _videoManager = videoManager;
        _autoUnlockService = autoUnlockService;
    }

    [[nodiscard]] Platform::Subscription SubscribeOnUpdate(Platform::Handler<> handler) override
    {
        return _onUpdate.Subscribe(std::move(handler));
    }
    bool GetValue() const override;
    void SetValue(bool value) override;

private:
    VideoScreenManager* _videoManager = nullptr;
    Commerce::IAutoUnlockService* _autoUnlockService = nullptr;
    // Gives SubscribeOnUpdate something to subscribe to, as the interface asks; it is not invoked.
    Platform::Event<> _onUpdate;
};

} // namespace Orvane::Media
