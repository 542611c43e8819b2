#pragma once

namespace Orvane::UI {

// How the bottom inset is handled where the system reports a home indicator (iOS only; on
// this platform the bottom inset is always used as reported).
enum class SafeAreaHandlingMode { Keep = 0, FixedValue = 1, MaxValue = 2 };

// Shared settings asset of the safe-area components.
struct SafeAreaBehaviourConfig {
    SafeAreaHandlingMode iosBottomHandlingMode = SafeAreaHandlingMode::Keep;
    float iosBottomValue = 0.0f; // canvas pixels
};

} // namespace Orvane::UI
