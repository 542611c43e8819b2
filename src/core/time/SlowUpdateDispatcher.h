#pragma once

#include "platform/di/ITickable.h"
#include "src/core/time/ISlowUpdate.h"
#include "src/core/time/ITimeManager.h"
#include "src/core/util/DateTime.h"

#include <optional>
#include <vector>

namespace Orvane {

// Calls every ISlowUpdate, in list order, in the first frame of each new clock second.
class SlowUpdateDispatcher : public Platform::ITickable {
public:
    SlowUpdateDispatcher(ITimeManager& timeManager, std::vector<ISlowUpdate*> slowUpdates);

    // A throwing slow update ends the pass and leaves the tick; the next frame runs the whole pass again.
    void Tick() override;

private:
    ITimeManager& _timeManager;
    std::vector<ISlowUpdate*> _slowUpdates;
    std::optional<DateTime> _previousDateTime;
};

} // namespace Orvane
