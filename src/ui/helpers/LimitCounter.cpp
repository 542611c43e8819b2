/*
 * Writes counts into a text, if one is set.
 */
#include "src/ui/helpers/LimitCounter.h"

#include "src/core/util/IndexedFormat.h"

namespace Orvane::UI {

void LimitCounter::SetViews(int views)
{
    if (_text != nullptr)
        _text->SetText(std::to_string(views));
}

void LimitCounter::SetViewsAndLimit(int views, int dailyLimit)
{
    // With the default template, 2 views of 5 read "2/5".
    if (_text != nullptr)
        _text->SetText(FormatIndexed(_template, {std::to_string(views), std::to_string(dailyLimit)}));
}

} // namespace Orvane::UI
