#pragma once

#include "src/backend/records/LibraryToonResource.h"
#include "src/series/labels/LabelsContainer.h"

namespace Orvane::Series {

// The badges of a library cell: a countdown while the next episode's access is limited, then
// the title's own labels.
class LibraryToonResourceLabelsContainer final : public LabelsContainer<Protocol::LibraryToonResource> {
protected:
    std::vector<std::string_view> GetRequestedLabelIds() const override;
    void UpdateEndTimes() override;
};

} // namespace Orvane::Series
