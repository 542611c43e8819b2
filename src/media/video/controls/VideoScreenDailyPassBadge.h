/*
 * Declares a scene component that ties a label to the access state of the current episode.
 * SetParts and Construct fill its pointers, which it does not own, and this has to happen before
 * it is enabled.
 */
#pragma once

#include <string_view>

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "platform/scene/Component.h"

namespace Platform {
class Node;
}
namespace Orvane::Commerce {
class IToonsAccessManager;
}
namespace Orvane::Series {
class ITimeLeftLabel;
}

namespace Orvane::Media {

class VideoScreenManager;

// The time left until the current episode's timed access ends; hidden without timed access.
class VideoScreenDailyPassBadge : public Platform::Component {
public:
    static constexpr std::string_view LogChannel = "VideoScreenDailyPassBadge";

    // Either part may be null: the code checks each one before using it.
    void SetParts(Platform::Node* passLabelRoot, Series::ITimeLeftLabel* passStateLabel)
    {
        _passLabelRoot = passLabelRoot;
        _passStateLabel = passStateLabel;
    }
    void Inject(Platform::Container& container) override;
    void Construct(Commerce::IToonsAccessManager& accessManager, VideoScreenManager& videoScreenManager)
    {
        _accessManager = &accessManager;
        _videoScreenManager = &videoScreenManager;
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Refresh();
    // Static, with the token passed by value, so a resumed lookup can test for cancellation
    // without touching a component that may be gone.
    static Platform::Task<> RefreshAsync(VideoScreenDailyPassBadge* self, Platform::CancellationToken token);

    Platform::Node* _passLabelRoot = nullptr;
    Series::ITimeLeftLabel* _passStateLabel = nullptr;
    Commerce::IToonsAccessManager* _accessManager = nullptr;
    VideoScreenManager* _videoScreenManager = nullptr;
    // One source serves the component's whole life and is not renewed, so the cancel in OnDestroy
    // is final.
    Platform::CancellationTokenSource _cancellationTokenSource;
    // Replaced on each enable and reset on disable.
    Platform::Subscription _videoChanged;
};

} // namespace Orvane::Media
