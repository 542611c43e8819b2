#pragma once

namespace Orvane::Reader {

// What the idle watcher needs of the next-episode button's cell: its breathing pulse. The cell's
// view implements it next to its own button behaviour.
class IReadPageNextEpisodeButtonView {
public:
    virtual ~IReadPageNextEpisodeButtonView() = default;
    virtual void LaunchBreathAnimation() = 0;
    virtual void StopBreathAnimation() = 0;
};

} // namespace Orvane::Reader
