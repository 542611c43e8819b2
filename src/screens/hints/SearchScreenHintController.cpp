/*
 * Turns a focus of the catalogue tab into a counted visit: Awake subscribes to the tab and
 * installs the mode that keeps the count, so the tab must be set before then.
 */
#include "src/screens/hints/SearchScreenHintController.h"

#include "platform/di/Container.h"
#include "src/core/logging/Vessik.h"
#include "src/core/storage/AppPreferences.h"
#include "src/discovery/IToonsTab.h"
#include "src/screens/hints/SearchScreenHintControllerMode.h"

#include <memory>

namespace Orvane {

void SearchScreenHintController::Inject(Platform::Container& container)
{
    HintControllerBase::Inject(container);
    // Preferences set by hand win over the container's.
    if (_preferences == nullptr)
        _preferences = container.TryResolve<StorageSystem::AppPreferences>();
}

void SearchScreenHintController::Awake()
{
    if (_toonsTab != nullptr)
        _focusEnter = _toonsTab->OnToonsTabFocusEnter().Subscribe([this] { OnToonsTabFocusEnter(); });
    if (_preferences == nullptr) {
        Vessik::LogError("Unable to count catalogue visits: no preferences", LogChannel);
        return;
    }
    SetControllerMode(std::make_unique<SearchScreenHintControllerMode>(*this, *_preferences));
}

void SearchScreenHintController::OnToonsTabFocusEnter()
{
    // The id is set first because the hint events carry it.
    SetParentScreenId(_toonsTab->GetOpenedTabAnalyticsId());
    ProcessScreenOpen();
}

} // namespace Orvane
