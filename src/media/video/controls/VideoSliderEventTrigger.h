#pragma once

#include <functional>
#include <vector>

#include "platform/input/EventHandlers.h"
#include "platform/scene/Component.h"

namespace Orvane::Media {

// Pointer entries on the time slider's node: what runs on down, drag, up, enter and exit. A
// slider without this component cannot be scrubbed.
class VideoSliderEventTrigger : public Platform::Component,
                                public Platform::IPointerDownHandler,
                                public Platform::IPointerUpHandler,
                                public Platform::IPointerEnterHandler,
                                public Platform::IPointerExitHandler,
                                public Platform::IDragHandler {
public:
    struct Entries {
        std::function<void()> pointerDown;
        std::function<void()> drag;
        std::function<void()> pointerUp;
        // Told whether the event hit an object.
        std::function<void(bool)> pointerEnter;
        std::function<void()> pointerExit;
    };

    void AddEntries(Entries entries) { _entries.push_back(std::move(entries)); }
    std::size_t EntriesCount() const { return _entries.size(); }

    void OnPointerDown(Platform::PointerEventData& eventData) override;
    void OnDrag(Platform::PointerEventData& eventData) override;
    void OnPointerUp(Platform::PointerEventData& eventData) override;
    void OnPointerEnter(Platform::PointerEventData& eventData) override;
    void OnPointerExit(Platform::PointerEventData& eventData) override;

private:
    std::vector<Entries> _entries;
};

} // namespace Orvane::Media
