/*
 * Passes each pointer event on the slider to the callbacks registered for it, in the order the
 * entries were added. An entry may leave any callback empty, and it is then skipped. Callbacks
 * must not add entries while they run, since that could reallocate the vector being walked.
 */
#include "src/media/video/controls/VideoSliderEventTrigger.h"

#include "platform/input/PointerEventData.h"

namespace Orvane::Media {

void VideoSliderEventTrigger::OnPointerDown(Platform::PointerEventData&)
{
    for (const Entries& entry : _entries)
        if (entry.pointerDown)
            entry.pointerDown();
}

void VideoSliderEventTrigger::OnDrag(Platform::PointerEventData&)
{
    for (const Entries& entry : _entries)
        if (entry.drag)
            entry.drag();
}

void VideoSliderEventTrigger::OnPointerUp(Platform::PointerEventData&)
{
    for (const Entries& entry : _entries)
        if (entry.pointerUp)
            entry.pointerUp();
}

void VideoSliderEventTrigger::OnPointerEnter(Platform::PointerEventData& eventData)
{
    // Worked out once, so all entries get the same answer.
    const bool hit = eventData.pointerCurrentRaycast.node != nullptr;
    for (const Entries& entry : _entries)
        if (entry.pointerEnter)
            entry.pointerEnter(hit);
}

void VideoSliderEventTrigger::OnPointerExit(Platform::PointerEventData&)
{
    for (const Entries& entry : _entries)
        if (entry.pointerExit)
            entry.pointerExit();
}

} // namespace Orvane::Media
