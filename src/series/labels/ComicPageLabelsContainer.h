#pragma once

#include <memory>

#include "src/backend/records/ToonAccessData.h"
#include "src/backend/records/ToonResource.h"
#include "src/series/labels/LabelsContainer.h"

namespace Orvane::Commerce {
class IToonsAccessManager;
}

namespace Orvane::Series {

// The title and its access record, as the series page header describes them.
struct ComicPageLabelsData {
    std::shared_ptr<const Protocol::ToonAccessData> accessData;
    std::shared_ptr<const Protocol::ToonResource> toon;
};

// The badges of the series page header: premium, then the pass the title offers now.
class ComicPageLabelsContainer final : public LabelsContainer<ComicPageLabelsData> {
public:
    void Inject(Platform::Container& container) override;
    void Construct(Commerce::IToonsAccessManager& toonsAccessManager) { _toonsAccessManager = &toonsAccessManager; }

    void SetData(std::shared_ptr<const Protocol::ToonAccessData> accessData,
                 std::shared_ptr<const Protocol::ToonResource> toon);

protected:
    std::vector<std::string_view> GetRequestedLabelIds() const override;

private:
    Commerce::IToonsAccessManager* _toonsAccessManager = nullptr;
};

} // namespace Orvane::Series
