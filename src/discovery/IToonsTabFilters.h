#pragma once

#include "src/backend/records/SettingsFilterData.h"
#include "src/backend/records/ToonTypeFlags.h"

#include <unordered_set>

namespace Orvane::Discovery {

// The catalogue tab's filters, as the home feed's blocks steer them.
class IToonsTabFilters {
public:
    virtual ~IToonsTabFilters() = default;

    // Shows the titles of these tag ids (none: every tag) and content types.
    virtual void SetFilters(const std::unordered_set<int>& tagIds, Protocol::ToonTypeFlags contentTypes) = 0;
    // Shows what a home block's see-all filter stands for.
    virtual void SetSettingsFilterData(const Protocol::SettingsFilterData& data) = 0;
    // Opens the filters popup preset with these choices rather than the tab's own.
    virtual void OpenFiltersPopupWithNewFilters(const std::unordered_set<int>& tagIds,
                                                Protocol::ToonTypeFlags contentTypes) = 0;
};

} // namespace Orvane::Discovery
