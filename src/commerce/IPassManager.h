#pragma once

#include "src/commerce/IToonsAccessManager.h"

namespace Orvane {
class UniversalPopup;
}

namespace Orvane::Commerce {

// The popups that explain the daily pass and the ad pass, for the views that advertise them.
class IPassManager {
public:
    virtual ~IPassManager() = default;

    // Null when the popup could not be created.
    virtual UniversalPopup* ShowPassPopup(PassType passType) = 0;
};

} // namespace Orvane::Commerce
