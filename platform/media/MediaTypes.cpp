/*
 * Turns a media event type into a fixed text equal to its enumerator's name.
 */
#include "platform/media/MediaTypes.h"

namespace Platform {

// The results are string literals, so callers may keep the pointer and must not free it.
const char* MediaEventTypeName(MediaEventType type)
{
    switch (type) {
    case MediaEventType::Started:
        return "Started";
    case MediaEventType::FirstFrameReady:
        return "FirstFrameReady";
    case MediaEventType::Paused:
        return "Paused";
    case MediaEventType::Unpaused:
        return "Unpaused";
    case MediaEventType::FinishedPlaying:
        return "FinishedPlaying";
    case MediaEventType::Closing:
        return "Closing";
    case MediaEventType::Error:
        return "Error";
    case MediaEventType::Stalled:
        return "Stalled";
    case MediaEventType::Unstalled:
        return "Unstalled";
    case MediaEventType::StartedSeeking:
        return "StartedSeeking";
    case MediaEventType::FinishedSeeking:
        return "FinishedSeeking";
    case MediaEventType::SubtitleChange:
        return "SubtitleChange";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Unknown";
}

} // namespace Platform
