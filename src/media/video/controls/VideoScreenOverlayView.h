/*
 * Declares the header part of the video overlay, which displays the manager's state and passes
 * play and episode-list presses back. The owner supplies the widgets through Parts and the
 * services through Inject or Construct, all before Awake. Several subscriptions are held as
 * members, so each can be replaced or ended on its own.
 */
#pragma once

#include <memory>
#include <string_view>

#include "platform/media/MediaTypes.h"
#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"

namespace Platform {
class Button;
class IMediaPlayer;
class Sprite;
class Text;
} // namespace Platform
namespace Orvane {
class IScreenManager;
}
namespace Orvane::Localization {
class ILocalizationManager;
}
namespace Orvane::Protocol {
struct ToonResource;
}
namespace Orvane::Series {
class TryOtherFormatsController;
}
namespace Orvane::Community {
class IBotPanelView;
}

namespace Orvane::Media {

class VideoPlayToggle;
class VideoScreenManager;

// The overlay's header: the title and episode labels, the play/pause toggle, the other formats
// and the story's bot strip.
class VideoScreenOverlayView : public Platform::Component {
public:
    // Localization key of the episode number label; the episode number is put in place of the
    // substitution named below.
    static constexpr std::string_view EpisodeNumberKey = "episode_number";
    static constexpr std::string_view NumberSubstitution = "num";

    // The widgets are plain pointers owned elsewhere, and each may be null, which drops that piece
    // of the header. The sprites are shared, so they stay alive as long as this struct holds them.
    struct Parts {
        Platform::Text* toonTitle = nullptr;
        Platform::Text* episodeTitle = nullptr;
        Platform::Text* episodeNumberTitle = nullptr;
        Platform::Button* allEpisodesButton = nullptr;
        Series::TryOtherFormatsController* tryOtherFormatsController = nullptr;
        Community::IBotPanelView* botPanelView = nullptr;
        VideoPlayToggle* playToggle = nullptr;
        std::shared_ptr<Platform::Sprite> pauseSpriteDefault;
        std::shared_ptr<Platform::Sprite> pauseSpriteActive;
        std::shared_ptr<Platform::Sprite> playSpriteDefault;
        std::shared_ptr<Platform::Sprite> playSpriteActive;
    };

    void SetParts(Parts parts) { _parts = std::move(parts); }
    void Inject(Platform::Container& container) override;
    // Only the video manager is required. Without a screen manager the all-episodes button stores
    // nothing, and without localization the number label keeps its text.
    void Construct(VideoScreenManager& videoManager, IScreenManager* screenManager,
                   Localization::ILocalizationManager* localization)
    {
        _videoManager = &videoManager;
        _screenManager = screenManager;
        _localization = localization;
    }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void SetToonResource(const std::shared_ptr<Protocol::ToonResource>& toon);
    VideoPlayToggle* PlayToggle() const { return _parts.playToggle; }
    // Reads the player's control each time instead of a stored flag, so it cannot lag behind the
    // player.
    bool IsPlaying() const;

private:
    void Follow(Platform::IMediaPlayer* player);
    void OnPlayerEvent(Platform::MediaEvent event);
    void RefreshPlaySprites(bool playing);
    void RefreshEpisodeLabels();
    // Flips the player's own state and takes no value, because the toggle may disagree with the
    // player.
    void OnPlayToggle();
    void OnAllEpisodesClick();

    Parts _parts;
    VideoScreenManager* _videoManager = nullptr;
    IScreenManager* _screenManager = nullptr;
    Localization::ILocalizationManager* _localization = nullptr;
    Platform::IMediaPlayer* _videoPlayer = nullptr;
    Platform::Subscription _playerChanged;
    Platform::Subscription _videoChanged;
    Platform::Subscription _toonChanged;
    // Bound to one player and renewed by Follow, unlike _playerChanged, which stays on the
    // manager.
    Platform::Subscription _playerEvents;
    Platform::Subscription _toggleChanged;
    Platform::Subscription _allEpisodesClick;
};

} // namespace Orvane::Media
