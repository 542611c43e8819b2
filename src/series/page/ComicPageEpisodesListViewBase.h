#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "platform/scene/Component.h"
#include "src/backend/records/EpisodeProgressData.h"
#include "src/backend/records/EpisodeResource.h"
#include "src/backend/records/ToonAccessData.h"
#include "src/backend/records/ToonResource.h"

namespace Platform {
class Button;
class Container;
class FlowLayoutGroup;
class Node;
} // namespace Platform
namespace Orvane {
class BaseScreen;
class IScreenManager;
} // namespace Orvane
namespace Orvane::Commerce {
class IToonsAccessManager;
}
namespace Orvane::Reader {
class IReadPageScreenManager;
}

namespace Orvane::Series {

class ComicPageBannerPass;
class ItemCardEpisodeBase;

// The row of episode cards of a series page around the episode to read, with its see-all button.
class ComicPageEpisodesListViewBase : public Platform::Component {
public:
    static constexpr std::string_view LogChannel = "ComicPageEpisodesListView";
    static constexpr int DefaultMaxCardsCount = 4;

    struct Parts {
        Platform::Button* seeAllButton = nullptr;
        ComicPageBannerPass* bannerPass = nullptr;
        Platform::FlowLayoutGroup* container = nullptr;
        std::string cardEpisodeTemplate;
        int maxCardsCount = DefaultMaxCardsCount;
    };
    void SetParts(Parts parts) { _parts = std::move(parts); }

    void Inject(Platform::Container& container) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Init(std::shared_ptr<Protocol::ToonResource> toonResource, std::shared_ptr<Protocol::ToonAccessData> access,
              BaseScreen* parentScreen);
    void AddIfNeed(const std::shared_ptr<Protocol::EpisodeResource>& episode,
                   const Protocol::EpisodeProgressData* progress,
                   const std::shared_ptr<Protocol::ToonAccessData>& access, bool isEpisodeToRead);
    bool HasEpisode(const std::shared_ptr<Protocol::EpisodeResource>& episode) const;
    void NotifyEverythingLoaded();
    void ResetData();
    void SetEpisodesReadingProgress(const std::vector<Protocol::EpisodeProgressData>& list);
    void Dispose();

    int MaxCardsCount() const { return _parts.maxCardsCount; }
    int CardsCount() const { return _cardsCount; }
    // How many times the cards were cleared to be laid out again.
    int Rebuilds() const { return _rebuilds; }
    int EpisodeNumberToRead() const { return _episodeNumberToRead; }
    const std::vector<ItemCardEpisodeBase*>& Cards() const { return _cardEpisodeInstances; }
    Platform::Button* SeeAllButton() const { return _parts.seeAllButton; }

protected:
    virtual void OnSeeAllButtonClick();
    // The all-episodes screen the see-all button opens.
    virtual std::string_view AllEpisodesScreenType() const = 0;

    Parts _parts;
    IScreenManager* _screenManager = nullptr;
    Commerce::IToonsAccessManager* _toonsAccessManager = nullptr;
    Platform::Container* _instantiator = nullptr;
    Reader::IReadPageScreenManager* _readPageScreenManager = nullptr;
    std::shared_ptr<Protocol::ToonResource> _toonResource;
    std::vector<Protocol::EpisodeProgressData> _episodeProgressData;
    std::shared_ptr<Protocol::ToonAccessData> _toonAccessData;
    BaseScreen* _parentScreen = nullptr;
    int _episodeNumberToRead = 0;

private:
    void OnCardClick(ItemCardEpisodeBase& card);
    Platform::Task<> OpenUnlockPopupAsync(std::shared_ptr<Protocol::EpisodeResource> episode);

    std::unordered_set<const Protocol::EpisodeResource*> _episodesToShow;
    std::vector<ItemCardEpisodeBase*> _cardEpisodeInstances;
    std::vector<Platform::Subscription> _cardClicks;
    Platform::Subscription _seeAllClicked;
    Platform::Subscription _accessUpdated;
    int _cardsCount = 0;
    int _rebuilds = 0;
    Platform::CancellationTokenSource _lifetime;
};

// One list view per page type; each opens its own all-episodes screen.
class ComicPageEpisodesListView final : public ComicPageEpisodesListViewBase {
protected:
    std::string_view AllEpisodesScreenType() const override { return "ComicEpisodesScreen"; }
};
class ComicPageNovelEpisodesListView final : public ComicPageEpisodesListViewBase {
protected:
    std::string_view AllEpisodesScreenType() const override { return "ComicEpisodesNovelScreen"; }
};
class ComicPageShowsEpisodesListView final : public ComicPageEpisodesListViewBase {
protected:
    std::string_view AllEpisodesScreenType() const override { return "ComicEpisodesShowsScreen"; }
};
class ComicPageAudioEpisodesListView final : public ComicPageEpisodesListViewBase {
protected:
    std::string_view AllEpisodesScreenType() const override { return "ComicEpisodesAudioScreen"; }
};

// Opens an unlock popup for a locked episode, with the title's horizontal cover when the
// episode has none of its own. Shared by the cards and the continue button.
class EpisodeUnlockPopupOpener final {
public:
    EpisodeUnlockPopupOpener() = delete;
    // The popup closed before the access answer arrived is left alone. `onCreated` sees the
    // popup as soon as it is on the stack.
    static Platform::Task<> OpenAsync(IScreenManager* screenManager, Commerce::IToonsAccessManager* access,
                                      std::shared_ptr<Protocol::EpisodeResource> episode,
                                      std::shared_ptr<Protocol::ToonResource> toon, Platform::CancellationToken token,
                                      std::function<void(BaseScreen*)> onCreated = {});
};

} // namespace Orvane::Series
