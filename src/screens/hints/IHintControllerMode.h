#pragma once

namespace Orvane {

// Decides which hints a screen queues and when its visit counts.
class IHintControllerMode {
public:
    virtual ~IHintControllerMode() = default;
    // Queues the open-menu hint when the mode has one.
    virtual void TryEnqueueOpenMenuHint() = 0;
    // Queues the hints due when the screen opens.
    virtual void EnqueueHintsOnScreenOpen() = 0;
    // Counts the visit; whether the screen's hints should be processed now.
    virtual bool ProcessScreenOpen() = 0;
};

} // namespace Orvane
