/*
 * Declares three scene components that sit between the video screen's model and its widgets. Each
 * gets its widgets as raw pointers through SetParts or SetToggle; the first two also take services
 * through Construct, with Inject as the container's way in. Both keep their listener in a
 * Subscription member and drop it in a teardown hook, so the callback ends with the view's own
 * life or enabled time. The carousel element has no logic: it ties a panel, a player and a loading
 * fader together, so that the screen can reach all three from one index.
 */
#pragma once

#include <vector>

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"

namespace Platform {
class IMediaPlayer;
class Toggle;
} // namespace Platform
namespace Orvane::Analytics {
class IShareButton;
class ISharingManager;
} // namespace Orvane::Analytics
namespace Orvane::Commerce {
class IAutoUnlockService;
}
namespace Orvane::Series {
class ILikesFavoritesToggle;
}
namespace Orvane::UI {
class CanvasGroupFader;
class InfiniteCarouselPanel;
} // namespace Orvane::UI

namespace Orvane::Media {

class VideoScreenManager;

// The auto-unlock switch of the current title: each change asks the service to follow it.
class VideoScreenAutoContinueView : public Platform::Component {
public:
    void SetToggle(Platform::Toggle* toggle) { _toggle = toggle; }
    void Inject(Platform::Container& container) override;
    void Construct(VideoScreenManager& manager, Commerce::IAutoUnlockService& autoUnlockService)
    {
        _manager = &manager;
        _autoUnlockService = &autoUnlockService;
    }
    void OnEnable() override;
    // The subscription is given up on disable and not on destruction, so it has to be made again
    // at the next enable.
    void OnDisable() override { _changed.Reset(); }

private:
    Platform::Toggle* _toggle = nullptr;
    VideoScreenManager* _manager = nullptr;
    Commerce::IAutoUnlockService* _autoUnlockService = nullptr;
    Platform::Subscription _changed;
};

// Like and favourite of the current title and the share button of the current episode.
class VideoUserActionsPanel : public Platform::Component {
public:
    // The vector is moved in, but the toggles it points to are not owned and must outlive the
    // panel.
    void SetParts(std::vector<Series::ILikesFavoritesToggle*> toggles, Analytics::IShareButton* shareButton)
    {
        _toggles = std::move(toggles);
        _shareButton = shareButton;
    }
    void Inject(Platform::Container& container) override;
    // The sharing manager comes as a pointer, so null can be passed, whereas the model is a
    // reference and has to exist.
    void Construct(const Analytics::ISharingManager* sharingManager, VideoScreenManager& videoScreenManager)
    {
        _sharingManager = sharingManager;
        _videoScreenManager = &videoScreenManager;
    }
    void Start() override;
    // Dropped on destruction rather than on disable, so the subscription stays in place while the
    // panel is hidden.
    void OnDestroy() override { _playerChanged.Reset(); }

private:
    void Setup();

    std::vector<Series::ILikesFavoritesToggle*> _toggles;
    Analytics::IShareButton* _shareButton = nullptr;
    const Analytics::ISharingManager* _sharingManager = nullptr;
    VideoScreenManager* _videoScreenManager = nullptr;
    Platform::Subscription _playerChanged;
};

// One panel of the players' carousel with its player and loading animation.
class VideoPlayerCarouselElement : public Platform::Component {
public:
    // Replaces all three values at once and owns none of them. VideoPlayerView calls it with a new
    // player and passes back the panel and fader it has just read from the getters.
    void SetParts(UI::InfiniteCarouselPanel* panel, Platform::IMediaPlayer* player, UI::CanvasGroupFader* loading)
    {
        _panel = panel;
        _player = player;
        _loadingAnimation = loading;
    }
    UI::InfiniteCarouselPanel* Panel() const { return _panel; }
    Platform::IMediaPlayer* Player() const { return _player; }
    UI::CanvasGroupFader* LoadingAnimation() const { return _loadingAnimation; }

private:
    UI::InfiniteCarouselPanel* _panel = nullptr;
    Platform::IMediaPlayer* _player = nullptr;
    UI::CanvasGroupFader* _loadingAnimation = nullptr;
};

} // namespace Orvane::Media
