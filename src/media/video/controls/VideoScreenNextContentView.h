/*
 * Declares a component that offers one of three follow-ups when an episode ends. It works on
 * parts, managers and a screen owned elsewhere, handed over through SetParts, Construct and Init.
 * SetParts has to come before OnEnable, which subscribes only to the cards it finds. After that
 * the owner picks the content with a Setup method and can ask whether something is still visible.
 */
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "platform/scene/Component.h"

namespace Orvane::Protocol {
struct EpisodeProgressData;
struct EpisodeResource;
struct ToonResource;
} // namespace Orvane::Protocol
namespace Orvane::Series {
class ComicPageScreensManager;
class ItemCardEpisodeBase;
class ItemCardToon;
} // namespace Orvane::Series
namespace Orvane::Discovery {
class YouMayAlsoLike;
}

namespace Orvane::Media {

class IVideoScreen;
class VideoPlayerControl;
class VideoScreenManager;

// The card shown at the end of an episode: the next episode (closed when it is locked), the
// next title, or a you-may-also-like list. At most one shows at a time.
class VideoScreenNextContentView : public Platform::Component {
public:
    static constexpr std::string_view LogChannel = "VideoScreenNextContentView";

    enum class ContentType { NextEpisode = 0, NextToon = 1, YMAL = 2 };

    // The pointers are not owned and may be null; a missing part is skipped wherever it would be
    // used.
    void SetParts(Series::ItemCardEpisodeBase* nextEpisode, Series::ItemCardToon* nextToon,
                  Discovery::YouMayAlsoLike* youMayAlsoLike)
    {
        _cardNextEpisode = nextEpisode;
        _cardNextToon = nextToon;
        _youMayAlsoLike = youMayAlsoLike;
    }
    void Inject(Platform::Container& container) override;
    // Pages may be null, in which case a click on the toon card does nothing. The video manager is
    // required.
    void Construct(Series::ComicPageScreensManager* pages, VideoScreenManager& videoScreenManager)
    {
        _comicPageScreensManager = pages;
        _videoScreenManager = &videoScreenManager;
    }

    void Init(IVideoScreen& videoScreen, VideoPlayerControl& control);
    void OnEnable() override;
    void OnDisable() override;

    void SetupEpisode(std::shared_ptr<Protocol::EpisodeResource> episode,
                      std::shared_ptr<Protocol::EpisodeProgressData> progress);
    void SetupToon(std::shared_ptr<Protocol::ToonResource> toon);
    void SetupYMAL(int excludedToonId, std::function<void()> onEmpty);
    void HideAll();
    void ShowNextEpisode();
    // Looks at the nodes' active flags rather than the recorded type, so it turns false after
    // HideAll.
    bool IsContentShown() const;
    ContentType LastContentTypeShown() const { return _lastContentTypeShown; }
    void SetLastContentTypeShown(ContentType type) { _lastContentTypeShown = type; }

private:
    bool MayOpenNext() const;
    void OnEpisodeCardClick();
    void OnToonCardClick();
    void OnUnlockPopupClosed();
    // Static because it can resume after the component is gone; lifetime guards every use of self
    // after the wait.
    static Platform::Task<> RefreshAfterUnlock(VideoScreenNextContentView* self, Platform::CancellationToken lifetime);

    Series::ItemCardEpisodeBase* _cardNextEpisode = nullptr;
    Series::ItemCardToon* _cardNextToon = nullptr;
    Discovery::YouMayAlsoLike* _youMayAlsoLike = nullptr;
    Series::ComicPageScreensManager* _comicPageScreensManager = nullptr;
    VideoScreenManager* _videoScreenManager = nullptr;
    IVideoScreen* _videoScreen = nullptr;
    VideoPlayerControl* _control = nullptr;
    // Set by the first SetupYMAL and not cleared afterwards, so the list is configured once per
    // component.
    bool _wasYmalSetuped = false;
    // Survives HideAll, so it tells what was shown last and not what is visible now.
    ContentType _lastContentTypeShown = ContentType::NextEpisode;
    // Replaced by every SetupYMAL call and run when the list has nothing to show.
    std::function<void()> _onEmpty;
    Platform::Subscription _emptyList;
    Platform::Subscription _episodeClick;
    Platform::Subscription _toonClick;
};

} // namespace Orvane::Media
