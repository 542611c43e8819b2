/*
 * Shows the side mask only while this node is wider than a set minimum. ApplyState makes that
 * choice at the end of the first frame and again on every size change the tracker reports.
 */
#include "src/reader/controls/ReadPageSideMask.h"

#include "platform/di/Container.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "src/reader/screen/RectTransformSizeTracker.h"

namespace Orvane::Reader {

void ReadPageSideMask::Inject(Platform::Container& container)
{
    Construct(container.Resolve<RectTransformSizeTracker>());
}

void ReadPageSideMask::Start()
{
    _rectTransform = &Transform();
    if (_rectSizeTracker)
        _sizeChanged = _rectSizeTracker->OnRectTransformSizeChanged().Subscribe([this] { ApplyState(); });
    // The width is only final once this frame's layout has run.
    _endOfFrame = Platform::Loop::Current()->AddEndOfFrameCallback([this] {
        // Zero marks the callback as spent, so OnDestroy cancels only one that is still pending.
        _endOfFrame = 0;
        ApplyState();
    });
}

void ReadPageSideMask::OnDestroy()
{
    _sizeChanged.Reset();
    if (_endOfFrame != 0)
        Platform::Loop::Current()->Cancel(_endOfFrame);
}

void ReadPageSideMask::ApplyState()
{
    if (_mask && _rectTransform)
        _mask->SetActive(_rectTransform->GetRect().width > static_cast<float>(_minWidgetWidth));
}

} // namespace Orvane::Reader
