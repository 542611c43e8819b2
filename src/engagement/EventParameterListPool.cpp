#include "src/engagement/EventParameterListPool.h"

namespace Orvane::Analytics {

namespace {

// A few lists are enough: a send borrows at most two at a time, nested sends a few more.
constexpr std::size_t MaxFreeLists = 16;

std::vector<std::vector<EventParameter>>& FreeLists()
{
    // Reserved once, so giving a list back never allocates.
    static std::vector<std::vector<EventParameter>> lists = [] {
        std::vector<std::vector<EventParameter>> reserved;
        reserved.reserve(MaxFreeLists);
        return reserved;
    }();
    return lists;
}

} // namespace

EventParameterListPool::Lease::Lease()
{
    auto& free = FreeLists();
    if (!free.empty()) {
        _list = std::move(free.back());
        free.pop_back();
    }
}

EventParameterListPool::Lease::~Lease()
{
    auto& free = FreeLists();
    if (free.size() >= MaxFreeLists)
        return;
    _list.clear();
    free.push_back(std::move(_list));
}

std::size_t EventParameterListPool::FreeCount()
{
    return FreeLists().size();
}

} // namespace Orvane::Analytics
