/*
 * Stores catalogue visits in preferences and offers two hints against that number.
 */
#include "src/screens/hints/SearchScreenHintControllerMode.h"

#include "src/core/storage/AppPreferences.h"
#include "src/screens/hints/IHintController.h"

#include <string>

namespace Orvane {

int SearchScreenHintControllerMode::ScreenViewCount() const
{
    return _preferences.GetInt(std::string(SearchScreenViewed), 0);
}

void SearchScreenHintControllerMode::SetScreenViewCount(int value)
{
    _preferences.SetInt(std::string(SearchScreenViewed), value);
}

bool SearchScreenHintControllerMode::ProcessScreenOpen()
{
    // A missing count reads as 0, so the first focus makes it 1 and a requirement of 2 is met on
    // the second.
    SetScreenViewCount(ScreenViewCount() + 1);
    return true;
}

void SearchScreenHintControllerMode::EnqueueHintsOnScreenOpen()
{
    _hintController.TryEnqueueHint(HintType::SearchScreenScrollHint, ScreenViewCount());
    // Offered second, so it queues behind the scroll hint.
    _hintController.TryEnqueueHint(HintType::SearchScreenChooseModeHint, ScreenViewCount());
}

} // namespace Orvane
