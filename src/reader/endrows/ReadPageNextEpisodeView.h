#pragma once

#include <memory>
#include <string_view>

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "src/backend/records/EpisodeResource.h"
#include "src/backend/records/ToonAccessData.h"
#include "src/reader/ToonReadingProgress.h"

namespace Platform {
class Button;
class Node;
} // namespace Platform
namespace Orvane {
class IScreenManager;
class BaseScreen;
} // namespace Orvane
namespace Orvane::Commerce {
class IToonsAccessManager;
}
namespace Orvane::Series {
class IItemCardEpisodeComic;
}

namespace Orvane::Reader {

class ToonReadingProgressService;
class ToonResourceWrapper;

// The card of the episode after the loaded range, with its reading progress and lock state once
// the title's access data and then its progress have arrived, and a button to all episodes.
class ReadPageNextEpisodeView : public Platform::Component {
public:
    static constexpr std::string_view LogChannel = "ReadPageNextEpisodeView";

    // Template settings.
    void SetParts(Series::IItemCardEpisodeComic* episodeComic, Platform::Button* seeAllButton)
    {
        _episodeComic = episodeComic;
        _seeAllButton = seeAllButton;
    }
    // Without a card of its own the view makes the app's comic card here, when it is registered.
    void SetCardSlot(Platform::Node* cardSlot) { _cardSlot = cardSlot; }

    void Inject(Platform::Container& container) override;
    void Construct(Commerce::IToonsAccessManager& toonsAccessManager, IScreenManager& screenManager,
                   ToonResourceWrapper& toonResourceWrapper, BaseScreen* readPageScreen,
                   ToonReadingProgressService& readingProgressService)
    {
        _toonsAccessManager = &toonsAccessManager;
        _screenManager = &screenManager;
        _toonResourceWrapper = &toonResourceWrapper;
        _readPageScreen = readPageScreen;
        _readingProgressService = &readingProgressService;
    }
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SendAccessRequest();
    void OnToonAccessDataUpdated(int toonId, std::shared_ptr<Protocol::ToonAccessData> data);
    void OnReadingProgressReceived(int toonId);
    void OnToonResourceUpdated();
    void OnSeeAllClicked();

    Series::IItemCardEpisodeComic* _episodeComic = nullptr;
    Platform::Button* _seeAllButton = nullptr;
    Platform::Node* _cardSlot = nullptr;
    Platform::Container* _instantiator = nullptr;
    Commerce::IToonsAccessManager* _toonsAccessManager = nullptr;
    IScreenManager* _screenManager = nullptr;
    ToonResourceWrapper* _toonResourceWrapper = nullptr;
    BaseScreen* _readPageScreen = nullptr;
    ToonReadingProgressService* _readingProgressService = nullptr;
    bool _isDestroyed = false;
    // The card has had its lock state for the episode it shows.
    bool _cardFilled = false;
    std::shared_ptr<Protocol::EpisodeResource> _nextEpisode;
    std::shared_ptr<Protocol::ToonAccessData> _toonAccessData;

    Platform::Subscription _progressReceived;
    Platform::Subscription _accessUpdated;
    Platform::Subscription _toonResourceUpdated;
    Platform::Subscription _seeAllClicked;
};

} // namespace Orvane::Reader
