#pragma once

#include "src/backend/records/ToonResource.h"
#include "src/series/labels/LabelsContainer.h"

namespace Orvane::Series {

// The badges of a title cell: premium, then new or else up, as the back end labels the title.
class ToonResourceLabelsContainer final : public LabelsContainer<Protocol::ToonResource> {
public:
    // The shared rule of the title strips.
    static void AppendTitleLabels(const Protocol::ToonResource& toon, std::vector<std::string_view>& ids);

protected:
    std::vector<std::string_view> GetRequestedLabelIds() const override;
};

} // namespace Orvane::Series
