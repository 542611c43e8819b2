#pragma once

namespace Orvane {

// Called once whenever the clock's second changes.
class ISlowUpdate {
public:
    virtual ~ISlowUpdate() = default;
    virtual void SlowUpdate() = 0;
};

} // namespace Orvane
