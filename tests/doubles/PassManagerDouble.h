#pragma once

#include <vector>

#include "src/commerce/IPassManager.h"

namespace Orvane::Commerce::Testing {

// Records the pass popups asked for; shows none.
class PassManagerDouble final : public IPassManager {
public:
    UniversalPopup* ShowPassPopup(PassType passType) override
    {
        shown.push_back(passType);
        return nullptr;
    }

    std::vector<PassType> shown;
};

} // namespace Orvane::Commerce::Testing
