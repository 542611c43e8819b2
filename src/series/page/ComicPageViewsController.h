#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Task.h"
#include "platform/scene/Component.h"
#include "src/backend/client/IGameClient.h"
#include "src/backend/records/EpisodeProgressData.h"
#include "src/backend/records/EpisodeResource.h"
#include "src/backend/records/ToonAccessData.h"
#include "src/backend/records/ToonResource.h"
#include "src/core/storage/EpisodesReadingSaveData.h"

namespace Orvane {
class BaseScreen;
}
namespace Orvane::Community {
class IBotPanelView;
}
namespace Orvane::Localization {
class ILocalizationManager;
}
namespace Orvane::Reader {
class ToonReadingProgressService;
}

namespace Orvane::Series {

class ComicPageCardBlockView;
class ComicPageDescriptionView;
class ComicPageEpisodesListViewBase;
class ComicPageTryOtherFormatsView;

// The content views of a series page and the choice of the episode cards around the episode
// to read.
class ComicPageViewsController : public Platform::Component {
public:
    // The loaded episodes as the selection walks them: the count and the episode at an index
    // (null while missing).
    struct EpisodeSource {
        int total = 0;
        std::function<std::shared_ptr<Protocol::EpisodeResource>(int)> at;
    };

    struct Parts {
        ComicPageCardBlockView* cardBlockView = nullptr;
        ComicPageDescriptionView* descriptionView = nullptr;
        ComicPageTryOtherFormatsView* tryOtherFormatsView = nullptr;
        ComicPageEpisodesListViewBase* episodesListView = nullptr;
        // The template's own strip; without one a bound service stands in.
        Community::IBotPanelView* botPanelView = nullptr;
    };
    void SetParts(const Parts& parts) { _parts = parts; }

    void Inject(Platform::Container& container) override;

    Platform::Task<bool> Init(std::shared_ptr<Protocol::ToonResource> toonResource,
                              std::shared_ptr<Protocol::ToonAccessData> access, BaseScreen* parentScreen,
                              Protocol::IGameClient* client);
    void SetToon(std::shared_ptr<Protocol::ToonResource> toonResource,
                 std::shared_ptr<Protocol::ToonAccessData> access);
    void Refresh(std::shared_ptr<Protocol::ToonResource> toonResource,
                 std::shared_ptr<Protocol::ToonAccessData> access);
    void SetupOtherFormatsView(const std::shared_ptr<Protocol::ToonResource>& toonResource);
    void SetupBotPanelView(const std::shared_ptr<Protocol::ToonResource>& toonResource,
                           const std::string& analyticsScreenId);

    int AddToEpisodesList(const StorageSystem::EpisodesReadingSaveData* saveData,
                          const std::shared_ptr<Protocol::ToonAccessData>& access,
                          const std::shared_ptr<Protocol::EpisodeResource>& episode,
                          const std::shared_ptr<Protocol::EpisodeResource>& previousEpisode, int episodeToShowCount);
    void FillEpisodesList(const std::shared_ptr<Protocol::ToonAccessData>& access, const EpisodeSource& episodes,
                          int dataIndex, int episodeToShowCount);
    // The whole selection over the loaded episodes; `processed` runs for every loaded episode in
    // the current language, in order, wherever the row of cards ends.
    void
    SelectEpisodeCards(const StorageSystem::EpisodesReadingSaveData* saveData,
                       const std::shared_ptr<Protocol::ToonAccessData>& access, const EpisodeSource& episodes,
                       const std::function<void(int, const std::shared_ptr<Protocol::EpisodeResource>&)>& processed);
    int EpisodesListMaxCards() const;

    void SetEpisodesListReadingProgress(const std::vector<Protocol::EpisodeProgressData>& list);
    void UpdateWhenAccessDataUpdated(const std::shared_ptr<Protocol::ToonAccessData>& access);
    void ResetData();
    virtual void Dispose();
    virtual void NotifyEverythingLoaded();

    // The episode to read of a title: the reader's saved one, else the progress service's, else 0.
    int EpisodeIdToRead(const StorageSystem::EpisodesReadingSaveData* saveData, int toonId) const;
    ComicPageEpisodesListViewBase* EpisodesListView() const { return _parts.episodesListView; }
    ComicPageCardBlockView* CardBlockView() const { return _parts.cardBlockView; }
    ComicPageDescriptionView* DescriptionView() const { return _parts.descriptionView; }
    ComicPageTryOtherFormatsView* TryOtherFormatsView() const { return _parts.tryOtherFormatsView; }

private:
    Platform::Task<bool> InitAsync(std::shared_ptr<Protocol::ToonResource> toonResource,
                                   std::shared_ptr<Protocol::ToonAccessData> access, BaseScreen* parentScreen,
                                   Protocol::IGameClient* client);
    std::string CurrentLanguage() const;

    Parts _parts;
    Localization::ILocalizationManager* _localizationManager = nullptr;
    Reader::ToonReadingProgressService* _readingProgressService = nullptr;
    Community::IBotPanelView* _botPanelView = nullptr;
    std::shared_ptr<Protocol::ToonResource> _toonResource;
};

} // namespace Orvane::Series
