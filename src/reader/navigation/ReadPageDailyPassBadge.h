#pragma once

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

namespace Orvane::Reader {

class ToonResourceWrapper;

// Counts down the time left of an episode the account may read only for a limited time;
// hidden for any other episode. Without access data it keeps what it shows. Given no label, it
// puts the app's countdown badge into its root, when that template is registered.
class ReadPageDailyPassBadge : public Platform::Component {
public:
    // Template settings.
    void SetParts(Platform::Node* passLabelRoot, Series::ITimeLeftLabel* passStateLabel)
    {
        _passLabelRoot = passLabelRoot;
        _passStateLabel = passStateLabel;
    }

    void Inject(Platform::Container& container) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Platform::Task<> Refresh();

    Platform::Node* _passLabelRoot = nullptr;
    Series::ITimeLeftLabel* _passStateLabel = nullptr;
    Platform::Container* _instantiator = nullptr;
    Commerce::IToonsAccessManager* _toonsAccessManager = nullptr;
    ToonResourceWrapper* _toonResourceWrapper = nullptr;
    Platform::CancellationTokenSource _destroyCancellationTokenSource;
    Platform::Subscription _toonResourceUpdated;
};

} // namespace Orvane::Reader
