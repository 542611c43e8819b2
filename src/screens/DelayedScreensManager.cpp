/*
 * Keeps held-back screens by address in order of arrival and hands at most one per call to the
 * activation event.
 */
#include "src/screens/DelayedScreensManager.h"

#include "src/screens/IScreenManager.h"

#include <algorithm>

namespace Orvane {

bool DelayedScreensManager::IsScreenDelayed(const BaseScreen& screen) const
{
    return std::find(_delayedScreens.begin(), _delayedScreens.end(), &screen) != _delayedScreens.end();
}

void DelayedScreensManager::ShowDelayedScreenIfNeeded()
{
    for (std::size_t i = 0; i < _delayedScreens.size();) {
        BaseScreen* screen = _delayedScreens[i];
        if (!_screenManager.CanOpenScreen(screen->Id())) {
            ++i;
            continue;
        }
        // Removed before the event or the destruction, so the list no longer holds it by then. The
        // next screen moves into slot i, hence no increment.
        _delayedScreens.erase(_delayedScreens.begin() + static_cast<std::ptrdiff_t>(i));
        if (screen->IsRelevant()) {
            _onActivateScreen.Invoke(*screen);
            return;
        }
        screen->GetNode().Destroy();
    }
}

} // namespace Orvane
