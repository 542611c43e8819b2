/*
 * Polls the rectangle's size every frame and raises an event when it differs from the last
 * reported one. Awake fetches the transform, Start takes the baseline and Update compares with it,
 * so they must run in that order.
 */
#include "src/reader/screen/RectTransformSizeTracker.h"

#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"

namespace Orvane::Reader {

namespace {

// Below this squared difference the size counts as unchanged (float noise of the layout).
constexpr float MinSquaredSizeChange = 1e-10f;

Platform::Vector2 SizeOf(const Platform::RectTransform& rect)
{
    const Platform::Rect r = rect.GetRect();
    return {r.width, r.height};
}

} // namespace

void RectTransformSizeTracker::Awake()
{
    _rectTransform = &GetNode().Transform();
}

void RectTransformSizeTracker::Start()
{
    _previousSize = SizeOf(*_rectTransform);
}

void RectTransformSizeTracker::Update()
{
    const Platform::Vector2 size = SizeOf(*_rectTransform);
    const Platform::Vector2 difference = size - _previousSize;
    // A skipped frame leaves the baseline alone, so a slow drift adds up until it is reported.
    if (difference.x * difference.x + difference.y * difference.y < MinSquaredSizeChange)
        return;
    _previousSize = size;
    _onRectTransformSizeChanged.Invoke();
}

} // namespace Orvane::Reader
