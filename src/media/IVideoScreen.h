#pragma once

#include "platform/runtime/Event.h"
#include "src/backend/records/ToonResource.h"
#include "src/screens/BaseScreen.h"

#include <memory>
#include <string_view>

namespace Orvane {
class UiBlocker;
}

namespace Orvane::Media {

// The full-screen player of a show. The screen registry creates the concrete player for
// this type.
class IVideoScreen : public BaseScreen {
public:
    static constexpr std::string_view ScreenType = "VideoScreen";
    static constexpr std::string_view AnalyticsId = "shows_watch";

    // Loads the title's playlist and plays the episode; runs on its own.
    virtual void Init(int toonId, int currentEpisodeId) = 0;
    // Moves to another episode of the playlist; runs on its own.
    virtual void RewindTo(int episodeId, bool isAutoStart) = 0;
    // The title the screen shows; null until it is known.
    virtual std::shared_ptr<Protocol::ToonResource> ToonResource() const = 0;

    // One panel forward or back; the episode switch follows from the swipe the screen handles.
    virtual void SelectNextElement() = 0;
    virtual void SelectPreviousElement() = 0;
    // Index of the episode on screen in the playback model's playlist.
    virtual int PlaylistIndex() const = 0;
    // Watch time since the last Init, passed along with a position save.
    virtual float TimeSinceStartReadingSeconds() const = 0;
    // Raised at the end of each successful Init.
    virtual Platform::Event<>& OnScreenShown() = 0;
    // The screen blocks input with itself as owner while it is busy.
    virtual ::Orvane::UiBlocker& UiBlocker() const = 0;
    // A rewound or newly unlocked episode stays paused.
    virtual bool IsPauseForced() const = 0;

    std::string AnalyticsScreenId() const override { return std::string(AnalyticsId); }
};

} // namespace Orvane::Media
