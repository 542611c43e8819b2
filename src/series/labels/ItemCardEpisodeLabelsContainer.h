#pragma once

#include <memory>

#include "src/backend/records/EpisodeResource.h"
#include "src/series/labels/LabelsContainer.h"

namespace Orvane {
class ITimeManager;
struct ToonLabelsConfig;
} // namespace Orvane

namespace Orvane::Series {

// The badge of an episode card: "up" for an episode released within the configured hours.
class ItemCardEpisodeLabelsContainer final : public LabelsContainer<Protocol::EpisodeResource> {
public:
    static constexpr std::string_view LogChannel = "ItemCardEpisodeLabelsContainer";

    void Inject(Platform::Container& container) override;
    // What injection gives; without a record the configuration's defaults apply.
    void Construct(ITimeManager& timeManager, std::shared_ptr<const ToonLabelsConfig> config)
    {
        _timeManager = &timeManager;
        _config = std::move(config);
    }

protected:
    std::vector<std::string_view> GetRequestedLabelIds() const override;

private:
    ITimeManager* _timeManager = nullptr;
    std::shared_ptr<const ToonLabelsConfig> _config;
};

} // namespace Orvane::Series
