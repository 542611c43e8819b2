#pragma once

#include "src/screens/hints/IHintControllerMode.h"

#include <string_view>

namespace Orvane {

class IHintController;

namespace StorageSystem {
class AppPreferences;
}

// The catalogue search's hints: every focus of the catalogue tab is a visit, and each visit
// offers the scroll hint and then the choose-mode hint.
class SearchScreenHintControllerMode final : public IHintControllerMode {
public:
    static constexpr std::string_view SearchScreenViewed = "SearchScreenViewed";

    SearchScreenHintControllerMode(IHintController& hintController, StorageSystem::AppPreferences& preferences)
        : _hintController(hintController), _preferences(preferences)
    {
    }

    void TryEnqueueOpenMenuHint() override { }
    void EnqueueHintsOnScreenOpen() override;
    bool ProcessScreenOpen() override;

private:
    int ScreenViewCount() const;
    void SetScreenViewCount(int value);

    IHintController& _hintController;
    StorageSystem::AppPreferences& _preferences;
};

} // namespace Orvane
