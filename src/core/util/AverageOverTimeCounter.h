#pragma once

#include "platform/runtime/IClock.h"

#include <functional>
#include <vector>

namespace Orvane::Utils {

// A moving sum per second over the last TimeInterval seconds (drag and fling speeds).
// Stamps are real time since start-up read at each call, not the frame time.
class AverageOverTimeCounter {
public:
    using Clock = std::function<double()>;

    struct ValueAtTime {
        float value = 0;
        double time = 0;
    };

    // Reads the clock's real time since start-up.
    AverageOverTimeCounter(float timeInterval, const Platform::IClock& clock);
    AverageOverTimeCounter(float timeInterval, Clock clock);

    void Add(float value);
    // 0 with fewer than two values, and when all remaining values share one stamp.
    float GetAveragePerSecond();

    const float TimeInterval;

private:
    void ClearOldValues(double now);

    std::vector<ValueAtTime> _recordedValues;
    Clock _clock;
};

} // namespace Orvane::Utils
