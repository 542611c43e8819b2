/*
 * Draws uniform integers from a Mersenne Twister engine that is seeded once per thread.
 */
#include "src/core/util/GlobalRandom.h"

#include <random>

namespace Orvane {

int GlobalRandom::operator()(int n) const
{
    if (n <= 0)
        return 0;
    // One engine per thread means that concurrent calls share no generator state and need no lock.
    thread_local std::mt19937 engine{std::random_device{}()};
    return std::uniform_int_distribution<int>(0, n - 1)(engine);
}

} // namespace Orvane
