#pragma once

#include "src/commerce/IToonsAccessManager.h"

namespace Orvane {
class IScreenManager;
class UniversalPopup;
} // namespace Orvane

namespace Orvane::Commerce {

// The popups that explain the daily pass and the ad pass.
class PassManager {
public:
    explicit PassManager(IScreenManager& screenManager) : _screenManager(screenManager) { }

    // Null when the popup could not be created.
    UniversalPopup* ShowPassPopup(PassType passType);

private:
    IScreenManager& _screenManager;
};

} // namespace Orvane::Commerce
