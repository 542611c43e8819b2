#pragma once

#include "platform/scene/Component.h"

namespace Orvane::Series {

// An icon's place in the right-hand column: lower priorities come first.
class SortOrderView : public Platform::Component {
public:
    // Template settings.
    void SetPriority(int priority) { _priority = priority; }
    int Priority() const { return _priority; }

private:
    int _priority = 0;
};

} // namespace Orvane::Series
