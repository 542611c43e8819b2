#pragma once

#include <memory>
#include <string>
#include <vector>

#include "src/media/IVideoScreen.h"

namespace Orvane::Media::Testing {

// The video screen's surface, recording every call in order ("Init 21/7", "SelectNext",
// "Close"). A close goes through the screen's stack; without one, a screen on a node is
// destroyed at once, as the stack would, and one off a node only records it. Tests derive from
// it to answer what they exercise.
class VideoScreenDouble : public IVideoScreen {
public:
    void Init(int toonId, int currentEpisodeId) override
    {
        calls.push_back("Init " + std::to_string(toonId) + "/" + std::to_string(currentEpisodeId));
    }
    void RewindTo(int episodeId, bool isAutoStart) override
    {
        calls.push_back("RewindTo " + std::to_string(episodeId) + (isAutoStart ? " autostart" : ""));
    }
    std::shared_ptr<Protocol::ToonResource> ToonResource() const override { return toon; }
    void SelectNextElement() override { calls.emplace_back("SelectNext"); }
    void SelectPreviousElement() override { calls.emplace_back("SelectPrevious"); }
    int PlaylistIndex() const override { return playlistIndex; }
    float TimeSinceStartReadingSeconds() const override { return timeSinceStartReadingSeconds; }
    Platform::Event<>& OnScreenShown() override { return screenShown; }
    ::Orvane::UiBlocker& UiBlocker() const override { return *blocker; }
    bool IsPauseForced() const override { return isPauseForced; }

    void CloseScreen(bool closeInstantly) override
    {
        calls.emplace_back("Close");
        ++closes;
        if (ScreenManager()) {
            BaseScreen::CloseScreen(closeInstantly);
            return;
        }
        // Off a stack there is nothing to fade out.
        if (HasNode())
            ClosedByScreenManager(true);
    }

    std::shared_ptr<Protocol::ToonResource> toon;
    int playlistIndex = 0;
    float timeSinceStartReadingSeconds = 0.0f;
    bool isPauseForced = false;
    // Set by a test whose views read the blocker.
    ::Orvane::UiBlocker* blocker = nullptr;
    Platform::Event<> screenShown;
    std::vector<std::string> calls;
    int closes = 0;
};

} // namespace Orvane::Media::Testing
