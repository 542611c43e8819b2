/*
 * Turns the scroll position into the bar's lower offset, using a screen height read once in Start.
 */
#include "src/reader/progress/ReadPageProgressBar.h"

#include "platform/scene/RectTransform.h"
#include "platform/ui/RecyclingScroller.h"
#include "src/reader/Approximately.h"
#include "src/reader/screen/ReadPageScreen.h"

namespace Orvane::Reader {

void ReadPageProgressBar::Start()
{
    if (_screen && _screen->RectTransform())
        _screenHeight = _screen->RectTransform()->GetRect().height;
    Refresh();
}

void ReadPageProgressBar::Refresh()
{
    if (!_screen || !_screen->Scroller() || !_progressBar)
        return;
    // The list's position runs from 0 at its top to 1 at its bottom.
    const float progress = _screen->Scroller()->NormalizedScrollPosition();
    // Skips layout writes while the list rests. The stored value starts at -1, outside the 0 to 1
    // range, so the first refresh gets through.
    if (Approximately(progress, _previousProgress))
        return;
    _previousProgress = progress;
    const Platform::Vector2 offsetMin = _progressBar->OffsetMin();
    // At height 800, progress 0.25 gives 600 and progress 1 gives 0.
    _progressBar->SetOffsetMin({offsetMin.x, _screenHeight - progress * _screenHeight});
}

} // namespace Orvane::Reader
