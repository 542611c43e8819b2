#pragma once

namespace Orvane {

// Fixes the frame rate; built with every early phase.
class TargetFramerateSetter {
public:
    static constexpr int TargetFrameRate = 120;
    TargetFramerateSetter();
};

} // namespace Orvane
