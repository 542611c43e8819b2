/*
 * Switches a mask node on or off by comparing this component's own width with a minimum.
 */
#pragma once

#include <cstdint>

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"

namespace Platform {
class Node;
class RectTransform;
} // namespace Platform

namespace Orvane::Reader {

class RectTransformSizeTracker;

// Frames the list with side masks on screens wider than a phone.
class ReadPageSideMask : public Platform::Component {
public:
    // Template settings.
    void SetMask(Platform::Node* mask) { _mask = mask; }
    // The comparison is strict: with the default 1080, a width of exactly 1080 keeps the mask off
    // and 1081 turns it on.
    void SetMinWidgetWidth(int width) { _minWidgetWidth = width; }

    void Inject(Platform::Container& container) override;
    void Construct(RectTransformSizeTracker& rectSizeTracker) { _rectSizeTracker = &rectSizeTracker; }
    void Start() override;
    void OnDestroy() override;

private:
    void ApplyState();

    Platform::Node* _mask = nullptr;
    int _minWidgetWidth = 1080;
    RectTransformSizeTracker* _rectSizeTracker = nullptr;
    // Null until Start, so ApplyState does nothing before then.
    Platform::RectTransform* _rectTransform = nullptr;
    Platform::Subscription _sizeChanged;
    std::uint64_t _endOfFrame = 0;
};

} // namespace Orvane::Reader
