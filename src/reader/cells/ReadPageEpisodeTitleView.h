#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/runtime/Subscription.h"
#include "src/backend/records/ToonResource.h"
#include "src/reader/cells/ReadPageCellView.h"

namespace Orvane::Localization {
class TextLocalizer;
}

namespace Orvane::Reader {

class ToonResourceWrapper;

// The episode number heading above an episode's rows. An episode that is not loaded leaves the
// previous text in place.
class ReadPageEpisodeTitleView final : public ReadPageCellView {
public:
    static constexpr std::string_view NumberSubstitutionKey = "num";

    void Inject(Platform::Container& container) override;
    // What injection gives; for views made in code.
    void Construct(ToonResourceWrapper& toonResourceWrapper) { _toonResourceWrapper = &toonResourceWrapper; }
    // Settings: the heading's text and its localization key, whose "num" takes the episode number.
    void SetTitle(Localization::TextLocalizer* title, std::string localizationKey)
    {
        _title = title;
        _titleKey = std::move(localizationKey);
    }
    Localization::TextLocalizer* Title() const { return _title; }

    void Refresh(int episodeId);
    int EpisodeId() const { return _episodeId; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void ResolveEpisode();
    void RefreshTitle();

    Localization::TextLocalizer* _title = nullptr;
    std::string _titleKey;
    ToonResourceWrapper* _toonResourceWrapper = nullptr;
    std::shared_ptr<Protocol::EpisodeResource> _episodeResource;
    int _episodeId = 0;
    bool _updateRequired = false;
    Platform::Subscription _toonResourceUpdated;
};

} // namespace Orvane::Reader
