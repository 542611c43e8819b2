/*
 * Declares the component behind the overlay's episode buttons, which reads neighbours from the
 * video manager and passes taps on to the screen, the control and the drawer. Scene parts and
 * services come in separately, through SetParts and through Inject or Construct, and both are held
 * without ownership. Both should be in place before the component is enabled, because OnEnable
 * subscribes to the buttons it finds and then refreshes them.
 */
#pragma once

#include <string_view>

#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "platform/scene/Component.h"

namespace Platform {
class Button;
}
namespace Orvane {
class IScreenManager;
}
namespace Orvane::Localization {
class TextLocalizer;
}
namespace Orvane::Commerce {
class IToonsAccessManager;
}
namespace Orvane::Reader {
class ToonReadingProgressService;
}

namespace Orvane::Media {

class IVideoScreen;
class VideoPlayerControl;
class VideoScreenManager;

// The overlay's previous-episode, next-episode and all-episodes buttons.
class EpisodeSwitchOverlayButtons : public Platform::Component {
public:
    static constexpr std::string_view LogChannel = "EpisodeSwitchOverlayButtons";
    // Name of the placeholder in the localized text: "Ep ${num}" with 3 gives "Ep 3".
    static constexpr std::string_view NumberSubstitution = "num";

    // Each pointer may stay null; the code checks it before use and skips that step.
    struct Parts {
        IVideoScreen* screen = nullptr;
        Platform::Button* allEpisodesButton = nullptr;
        Platform::Button* previousEpisodeButton = nullptr;
        Localization::TextLocalizer* previousEpisodeButtonLabel = nullptr;
        Platform::Button* nextEpisodeButton = nullptr;
        Localization::TextLocalizer* nextEpisodeButtonLabel = nullptr;
        VideoPlayerControl* control = nullptr;
    };
    struct Services {
        IScreenManager& screenManager;
        Commerce::IToonsAccessManager& toonsAccessManager;
        VideoScreenManager& videoScreenManager;
        Reader::ToonReadingProgressService& readingProgressService;
    };

    // Replaces the whole set, so a caller that changes one part starts from GetParts. A button
    // swapped in while enabled gets no click subscription until the next OnEnable.
    void SetParts(const Parts& parts) { _parts = parts; }
    const Parts& GetParts() const { return _parts; }
    void Inject(Platform::Container& container) override;
    void Construct(const Services& services);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Refresh();

private:
    void OnNextClick();
    void OnPreviousClick();
    // Static with an explicit self, so the code after the wait has to check the token before it
    // uses the component.
    static Platform::Task<> ShowAllEpisodesAsync(EpisodeSwitchOverlayButtons* self, Platform::CancellationToken token);

    Parts _parts;
    IScreenManager* _screenManager = nullptr;
    Commerce::IToonsAccessManager* _toonsAccessManager = nullptr;
    VideoScreenManager* _videoScreenManager = nullptr;
    Reader::ToonReadingProgressService* _readingProgressService = nullptr;
    Platform::Subscription _videoChanged;
    // The three click subscriptions end in OnDisable and are made again in OnEnable; the video and
    // drawer ones last until OnDestroy.
    Platform::Subscription _allClick;
    Platform::Subscription _previousClick;
    Platform::Subscription _nextClick;
    Platform::Subscription _drawerClosed;
};

} // namespace Orvane::Media
