/*
 * Keeps stamped values in the order they were added, drops expired ones from the front on each add
 * and each read, and divides the sum of the rest by the time between the first and the last.
 */
#include "src/core/util/AverageOverTimeCounter.h"

#include <algorithm>

namespace Orvane::Utils {

// The clock is captured by reference, so it must outlive the counter.
AverageOverTimeCounter::AverageOverTimeCounter(float timeInterval, const Platform::IClock& clock)
    : AverageOverTimeCounter(timeInterval, [&clock] { return clock.RealtimeSinceStartup(); })
{
}

AverageOverTimeCounter::AverageOverTimeCounter(float timeInterval, Clock clock)
    : TimeInterval(timeInterval), _clock(std::move(clock))
{
}

void AverageOverTimeCounter::Add(float value)
{
    const double now = _clock();
    ClearOldValues(now);
    _recordedValues.push_back({value, now});
}

float AverageOverTimeCounter::GetAveragePerSecond()
{
    ClearOldValues(_clock());
    if (_recordedValues.size() < 2)
        return 0;
    const double span = _recordedValues.back().time - _recordedValues.front().time;
    if (span <= 0)
        return 0;
    double sum = 0;
    for (const auto& recorded : _recordedValues)
        sum += recorded.value;
    return static_cast<float>(sum / span);
}

void AverageOverTimeCounter::ClearOldValues(double now)
{
    // Relies on stamps that do not go backwards: whatever precedes the first live value has
    // expired. A value exactly TimeInterval old is kept, and if none is live the whole list is
    // erased.
    const auto firstInside =
        std::find_if(_recordedValues.begin(), _recordedValues.end(),
                     [&](const ValueAtTime& recorded) { return !(now > recorded.time + TimeInterval); });
    _recordedValues.erase(_recordedValues.begin(), firstInside);
}

} // namespace Orvane::Utils
