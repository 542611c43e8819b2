/*
 * Shows reading progress as a slider with either a percentage or a completed label, switching at
 * 1.0; each widget is optional.
 */
#include "src/series/page/ComicPageReadingProgressView.h"

#include <string>

#include "platform/scene/Node.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace Orvane::Series {

void ComicPageReadingProgressView::SetProgress(float progress)
{
    if (_parts.progressSlider)
        _parts.progressSlider->SetValue(progress);
    const bool completed = progress >= 1.0f;
    if (_parts.completedLabel)
        _parts.completedLabel->SetActive(completed);
    if (!_parts.progressText)
        return;
    _parts.progressText->GetNode().SetActive(!completed);
    // The cast truncates, so 0.996 reads 99% and is not rounded up to 100% while something is
    // still unread.
    if (!completed)
        _parts.progressText->SetText(std::to_string(static_cast<int>(progress * 100.0f)) + "%");
}

} // namespace Orvane::Series
