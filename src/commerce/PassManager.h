#pragma once

#include "src/commerce/IPassManager.h"

namespace Orvane {
class IScreenManager;
class UniversalPopup;
} // namespace Orvane

namespace Orvane::Commerce {

// The popups that explain the daily pass and the ad pass.
class PassManager final : public IPassManager {
public:
    explicit PassManager(IScreenManager& screenManager) : _screenManager(screenManager) { }

    UniversalPopup* ShowPassPopup(PassType passType) override;

private:
    IScreenManager& _screenManager;
};

} // namespace Orvane::Commerce
