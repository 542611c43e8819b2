#pragma once

#include "platform/runtime/WeakRef.h"
#include "platform/scene/Component.h"

namespace Orvane::Cheats {

// Shows and hides the developer button: four presses within half a second flip it.
class CheatVisController : public Platform::Component {
public:
    static constexpr int TapsToToggle = 4;
    static constexpr double TapWindowSeconds = 0.5;

    // Lasts for the process; the button starts visible.
    static bool IsDebugVisible() { return _isDebugVisible; }
    static void SetDebugVisible(bool visible) { _isDebugVisible = visible; }

    // The button object to show and hide.
    void Setup(Platform::Node* cheatButton);

    void Update() override;
    void OnDisable() override { _counting = false; }

    bool IsCounting() const { return _counting; }

private:
    static bool IsEditingText();
    void Toggle();

    static inline bool _isDebugVisible = true;
    Platform::WeakRef<Platform::Node> _cheatButton;
    bool _counting = false;
    int _count = 0;
    double _elapsed = 0;
};

} // namespace Orvane::Cheats
