#pragma once

#include "src/engagement/EventParameter.h"

#include <vector>

namespace Orvane::Analytics {

// The shared pool of parameter lists that sends borrow from, so a send allocates no list of
// its own once the pool is warm. Main thread only.
class EventParameterListPool final {
public:
    // A borrowed list, empty when taken; it goes back to the pool when the handle ends.
    class Lease {
    public:
        Lease();
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        std::vector<EventParameter>& List() { return _list; }

    private:
        std::vector<EventParameter> _list;
    };

    EventParameterListPool() = delete;

    // Lists kept for reuse; 0 while every list is borrowed.
    static std::size_t FreeCount();
};

} // namespace Orvane::Analytics
