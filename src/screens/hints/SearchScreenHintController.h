#pragma once

#include "platform/runtime/Subscription.h"
#include "src/screens/hints/HintControllerBase.h"

namespace Orvane {

namespace Discovery {
class IToonsTab;
}
namespace StorageSystem {
class AppPreferences;
}

// The hints of the catalogue search, shown when the catalogue tab gains the focus.
class SearchScreenHintController final : public HintControllerBase {
public:
    void Inject(Platform::Container& container) override;
    void Awake() override;

    // Template settings.
    void SetToonsTab(Discovery::IToonsTab* toonsTab) { _toonsTab = toonsTab; }
    void SetPreferences(StorageSystem::AppPreferences* preferences) { _preferences = preferences; }

private:
    void OnToonsTabFocusEnter();

    Discovery::IToonsTab* _toonsTab = nullptr;
    StorageSystem::AppPreferences* _preferences = nullptr;
    Platform::Subscription _focusEnter;
};

} // namespace Orvane
