#pragma once

namespace Orvane {

// The app's shared uniform integer source; helpers that pick or shuffle take any callable
// with this shape, so tests can pass their own.
struct GlobalRandom {
    // A uniform integer in [0, n); 0 when n is not positive.
    int operator()(int n) const;
};

} // namespace Orvane
