/*
 * Compares the clock's whole second with that of the last finished pass on each tick and runs the
 * slow updates when the two differ.
 */
#include "src/core/time/SlowUpdateDispatcher.h"

namespace Orvane {

SlowUpdateDispatcher::SlowUpdateDispatcher(ITimeManager& timeManager, std::vector<ISlowUpdate*> slowUpdates)
    : _timeManager(timeManager), _slowUpdates(std::move(slowUpdates))
{
}

void SlowUpdateDispatcher::Tick()
{
    const DateTime now = _timeManager.Now();
    // Same second, minute, hour and date: whole-second ticks are equal.
    if (_previousDateTime &&
        now.Ticks() / TimeSpan::TicksPerSecond == _previousDateTime->Ticks() / TimeSpan::TicksPerSecond)
        return;
    for (ISlowUpdate* slowUpdate : _slowUpdates)
        slowUpdate->SlowUpdate();
    // Stored only after the loop, so a pass cut short by an exception leaves the old second in
    // place and is repeated.
    _previousDateTime = now;
}

} // namespace Orvane
