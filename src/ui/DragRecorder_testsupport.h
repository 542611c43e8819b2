#pragma once

#include <string>
#include <vector>

#include "platform/input/EventHandlers.h"
#include "platform/scene/Component.h"

namespace Orvane::UI::Testing {

// Hears the drags that reach it ("begin", one "drag" per run of drags, "end").
class DragRecorder : public Platform::Component,
                     public Platform::IBeginDragHandler,
                     public Platform::IDragHandler,
                     public Platform::IEndDragHandler {
public:
    std::vector<std::string> seen;
    void OnBeginDrag(Platform::PointerEventData&) override { seen.emplace_back("begin"); }
    void OnDrag(Platform::PointerEventData&) override
    {
        if (seen.empty() || seen.back() != "drag")
            seen.emplace_back("drag");
    }
    void OnEndDrag(Platform::PointerEventData&) override { seen.emplace_back("end"); }
};

} // namespace Orvane::UI::Testing
