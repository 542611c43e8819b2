#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "src/backend/records/EpisodeResource.h"

namespace Platform {
class Node;
}
namespace Orvane {
class IScreenManager;
}

namespace Orvane::Series {

class ComicEpisodePreviewCellView;

// The comic page's strip of the first episodes' covers; a tap opens them full screen.
class ComicPagePreviewEpisodesView final : public Platform::Component {
public:
    static constexpr int DefaultMaxEpisodesCount = 5;

    struct Parts {
        std::string episodePreviewCellTemplate;
        Platform::Node* cellsContainer = nullptr;
        int maxEpisodesCount = DefaultMaxEpisodesCount;
    };
    void SetParts(Parts parts) { _parts = std::move(parts); }

    void Inject(Platform::Container& container) override;
    void Awake() override;

    // For each episode the page's list goes through, with its index in the list.
    void AddIfNeed(int dataIndex, const std::shared_ptr<Protocol::EpisodeResource>& episode);
    void NotifyEverythingLoaded();
    void ResetPreviews();
    void Dispose() { ResetPreviews(); }

    const std::vector<ComicEpisodePreviewCellView*>& Cells() const { return _cells; }
    // Empty where no cover was given.
    const std::vector<std::string>& CoverUrls() const { return _coverUrls; }

private:
    void OnCellClick(int index);

    Parts _parts;
    IScreenManager* _screenManager = nullptr;
    Platform::Container* _instantiator = nullptr;
    std::vector<ComicEpisodePreviewCellView*> _cells;
    std::vector<std::string> _coverUrls;
};

} // namespace Orvane::Series
