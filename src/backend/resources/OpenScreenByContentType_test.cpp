/*
 * Checks which screens are opened, reused and closed when an episode is opened by its content
 * type. The screen, reader and stack doubles write short lines into one shared journal, and each
 * test compares that journal as a whole, so both the set of calls and their order count. Screens
 * pushed as setup leave no line, while those made through CreateScreen do. The last tests cover
 * unknown types and opening an episode through its own title.
 */
#include "src/backend/resources/EpisodeResourceExtensions.h"
#include "src/backend/resources/ToonResourceExtensions.h"

#include "platform/runtime/EngineLog.h"
#include "platform/scene/Scene.h"
#include "src/commerce/IUnlockStripPopup.h"
#include "src/media/IAudioPlayerScreen.h"
#include "src/media/IVideoScreen.h"
#include "tests/doubles/VideoScreenDouble.h"
#include "src/series/IAllEpisodesAudioBottomDrawerScreen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Orvane::Protocol {
namespace {

using Journal = std::vector<std::string>;

// Plays the part of an open or new video screen. A non-zero id gives it a title, which lets a case
// say whose video is open; with 0 its title stays null.
class VideoScreenDouble final : public Media::Testing::VideoScreenDouble {
public:
    explicit VideoScreenDouble(Journal& journal, int toonId = 0) : _journal(journal)
    {
        if (toonId) {
            // The namespace is spelled out because the ToonResource() method hides the type name
            // inside this class.
            _toon = std::make_shared<Protocol::ToonResource>();
            _toon->id = toonId;
        }
    }
    void Init(int toonId, int episodeId) override { _journal.push_back("video init " + Ids(toonId, episodeId)); }
    void RewindTo(int episodeId, bool isAutoStart) override
    {
        _journal.push_back("video rewind " + std::to_string(episodeId) + (isAutoStart ? " autostart" : ""));
    }
    std::shared_ptr<Protocol::ToonResource> ToonResource() const override { return _toon; }
    // The common "5/50" form of the journal, also used by the audio and reader doubles.
    static std::string Ids(int toonId, int episodeId)
    {
        return std::to_string(toonId) + "/" + std::to_string(episodeId);
    }

private:
    Journal& _journal;
    std::shared_ptr<Protocol::ToonResource> _toon;
};

// Exposes no title of its own, unlike the video double, so the audio cases cannot depend on one.
class AudioPlayerDouble final : public Media::IAudioPlayerScreen {
public:
    explicit AudioPlayerDouble(Journal& journal) : _journal(journal) { }
    void SetEpisode(int toonId, int episodeId) override
    {
        _journal.push_back("audio episode " + VideoScreenDouble::Ids(toonId, episodeId));
    }

private:
    Journal& _journal;
};

// The two drawers are separate types so that a test can put up one without the other.
class DrawerDouble final : public Series::IAllEpisodesBottomDrawerScreen { };
class AudioDrawerDouble final : public Series::IAllEpisodesAudioBottomDrawerScreen { };
class UnlockPopupDouble final : public BaseScreen, public Commerce::IUnlockStripPopup {
public:
    // Does nothing: the popup matters here by being in the stack, not by what it shows.
    void Init(std::shared_ptr<Protocol::EpisodeResource>, std::shared_ptr<Protocol::ToonAccessData>, bool,
              std::optional<std::string>) override
    {
    }
};

// Stands in for the reader, which is reached through its own manager and not through the screen
// stack.
class ReaderDouble final : public Reader::IReadPageScreenManager {
public:
    explicit ReaderDouble(Journal& journal) : _journal(journal) { }
    void OpenOrUpdateAsync(int toonId, int episodeId, bool isAutoUnlockApplicable) override
    {
        _journal.push_back("reader " + VideoScreenDouble::Ids(toonId, episodeId) +
                           (isAutoUnlockApplicable ? " auto-unlock" : ""));
    }

private:
    Journal& _journal;
};

// A stack of screens, top last, that records what is created and closed.
class ScreenStackDouble final : public IScreenManager {
public:
    explicit ScreenStackDouble(Journal& journal) : _journal(journal) { }

    // Puts a screen on top without a journal line, so tests can use it to set the scene. The name
    // is what CloseScreen later writes: a player set up as "video" logs "close video", while one
    // made by CreateScreen would log "close new video".
    template <class T, class... Args>
    T* Push(std::string name, Args&&... args)
    {
        T& screen = _scene.CreateNode(std::move(name)).AddComponent<T>(std::forward<Args>(args)...);
        // The cast reaches the base Init, which the Init methods of the video and popup doubles
        // would otherwise hide.
        static_cast<BaseScreen&>(screen).Init({}, *this);
        _stack.push_back(&screen);
        return &screen;
    }

    BaseScreen* CreateScreen(std::string_view type) override
    {
        if (type == ScreenTypeOf<Media::IVideoScreen>()) {
            _journal.push_back("create video");
            return Push<VideoScreenDouble>("new video", _journal);
        }
        if (type == ScreenTypeOf<Media::IAudioPlayerScreen>()) {
            _journal.push_back("create audio");
            return Push<AudioPlayerDouble>("new audio", _journal);
        }
        // Null for other types: no drawer or popup is ever created here, only pushed by a test.
        return nullptr;
    }
    using IScreenManager::CreateScreen;
    const std::vector<BaseScreen*>& Screens() const override { return _stack; }
    void CloseScreen(BaseScreen& screen, bool, bool) override
    {
        auto it = std::find(_stack.begin(), _stack.end(), &screen);
        // Closing a screen that is not in the stack leaves no line, so a close line proves that
        // the screen was there.
        if (it == _stack.end())
            return;
        _journal.push_back("close " + screen.GetNode().Name());
        // Takes the screen off the stack only; its node stays in the scene.
        _stack.erase(it);
    }

    Platform::Node& Layer() override { return _layer; }
    Platform::Event<>& OnScreensStackChanged() override { return _changed; }
    bool HasScreen(const BaseScreen& screen) const override
    {
        return std::find(_stack.begin(), _stack.end(), &screen) != _stack.end();
    }
    BaseScreen* GetTopScreen() const override { return _stack.empty() ? nullptr : _stack.back(); }
    bool IsTopScreenPopup() const override { return false; }
    // Stays false even with the unlock popup pushed, so the popup cases have to be decided by the
    // screens in the stack.
    bool HasActivePopups() const override { return false; }
    bool CanOpenScreen(const std::string&) const override { return true; }
    bool IsScreenDelayed(const BaseScreen&) const override { return false; }
    void CloseScreensExceptMain() override { }
    void CloseTopPopups() override { }
    void FullscreenOpaqueChanged() override { }
    void RegisterCustomScreenManager(std::string_view, ICustomScreenManager&) override { }

private:
    Journal& _journal;
    Platform::Scene _scene;
    // Must be declared after the scene, because members are built in this order and the layer is a
    // node of it.
    Platform::Node& _layer = _scene.CreateNode("layer");
    std::vector<BaseScreen*> _stack;
    Platform::Event<> _changed;
};

class OpenScreenByContentTypeTest : public ::testing::Test {
protected:
    // Uses the overload that takes ids and a type, with title 5 and episode 50 unless a test says
    // otherwise.
    void Open(std::optional<ToonTypeSingle> type, int toonId = 5, int episodeId = 50, bool autoUnlock = false)
    {
        ToonResourceExtensions::OpenScreenByContentType(toonId, episodeId, type, screens, reader, autoUnlock);
    }

    // Declared first so that it outlives the two doubles that hold a reference to it.
    Journal journal;
    ScreenStackDouble screens{journal};
    ReaderDouble reader{journal};
};

TEST_F(OpenScreenByContentTypeTest, ComicsAndNovelsOpenInTheReaderAndCloseTheDrawer)
{
    Open(ToonTypeSingle::Comic, 5, 50, true);
    EXPECT_EQ(journal, Journal{"reader 5/50 auto-unlock"});

    journal.clear();
    screens.Push<DrawerDouble>("drawer");
    Open(ToonTypeSingle::Novel, 6, 60);
    // The order matters: the reader is asked to open before the drawer closes. Without a drawer,
    // as above, there is no close line.
    EXPECT_EQ(journal, (Journal{"reader 6/60", "close drawer"}));
}

// An open player is reused if the drawer is open, or if the unlock popup stands over a player of
// the same title; otherwise it is closed and a new one is created.
TEST_F(OpenScreenByContentTypeTest, Shows)
{
    struct Case {
        const char* name;
        int openToon; // title of an open video screen, 0 for none
        bool drawer;
        bool unlockPopup;
        Journal expected;
    };
    // For instance, with a player of title 9 under the popup and title 5 requested, the old player
    // goes and a new one gets 5/50. A player alone is replaced even when its title is already 5.
    const std::vector<Case> cases = {
        {"no player", 0, false, false, {"create video", "video init 5/50"}},
        {"drawer open", 5, true, false, {"video rewind 50 autostart", "close drawer"}},
        {"unlock popup over the same title", 5, false, true, {"video rewind 50 autostart"}},
        {"unlock popup over another title", 9, false, true, {"close video", "create video", "video init 5/50"}},
        {"player alone", 5, false, false, {"close video", "create video", "video init 5/50"}},
    };
    for (const Case& test : cases) {
        // A fresh journal and stack for each case, so nothing carries over from the case before.
        Journal log;
        ScreenStackDouble stack(log);
        // Shares the journal, so a stray call to the reader would add a line and fail the
        // comparison.
        ReaderDouble unusedReader(log);
        // Pushed first, so the drawer or popup ends up above the player.
        if (test.openToon)
            stack.Push<VideoScreenDouble>("video", log, test.openToon);
        if (test.drawer)
            stack.Push<DrawerDouble>("drawer");
        if (test.unlockPopup)
            stack.Push<UnlockPopupDouble>("unlock");
        ToonResourceExtensions::OpenScreenByContentType(5, 50, ToonTypeSingle::Show, stack, unusedReader, true);
        EXPECT_EQ(log, test.expected) << test.name;
    }
}

// Follows the video rules with two differences: the popup alone is enough to reuse the player, and
// a reused player gets the same SetEpisode call as a new one, not a rewind.
TEST_F(OpenScreenByContentTypeTest, Audio)
{
    struct Case {
        const char* name;
        bool player;
        bool audioDrawer;
        bool generalDrawer;
        bool unlockPopup;
        Journal expected;
    };
    // In the general drawer case the player is replaced and no "close drawer" line is expected, so
    // that drawer stays open.
    const std::vector<Case> cases = {
        {"no player", false, false, false, false, {"create audio", "audio episode 5/50"}},
        {"audio drawer open", true, true, false, false, {"audio episode 5/50", "close audio drawer"}},
        {"unlock popup, whatever title", true, false, false, true, {"audio episode 5/50"}},
        {"the general drawer is not the audio one",
         true,
         false,
         true,
         false,
         {"close audio", "create audio", "audio episode 5/50"}},
        {"player alone", true, false, false, false, {"close audio", "create audio", "audio episode 5/50"}},
    };
    for (const Case& test : cases) {
        Journal log;
        ScreenStackDouble stack(log);
        ReaderDouble unusedReader(log);
        if (test.player)
            stack.Push<AudioPlayerDouble>("audio", log);
        if (test.audioDrawer)
            stack.Push<AudioDrawerDouble>("audio drawer");
        if (test.generalDrawer)
            stack.Push<DrawerDouble>("drawer");
        if (test.unlockPopup)
            stack.Push<UnlockPopupDouble>("unlock");
        ToonResourceExtensions::OpenScreenByContentType(5, 50, ToonTypeSingle::Audio, stack, unusedReader, false);
        EXPECT_EQ(log, test.expected) << test.name;
    }
}

TEST_F(OpenScreenByContentTypeTest, AnUnknownContentTypeOnlyLogs)
{
    std::vector<std::string> lines;
    auto logged = Platform::EngineLog::AddCallback(
        [&](const std::string& message, const std::string&, Platform::LogType) { lines.push_back(message); });

    ToonResource toon;
    toon.id = 5;
    // A type text with no matching content type; the logged line then ends with nothing after the
    // colon.
    toon.type = "podcast";
    EpisodeResource episode;
    episode.id = 50;
    ToonResourceExtensions::OpenScreenByContentType(toon, episode, screens, reader, false);
    // A number outside the enum takes the other path to the same message, and this time the number
    // is shown.
    Open(static_cast<ToonTypeSingle>(7));
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(lines, (std::vector<std::string>{"[ToonResourceExtensions] Unknown content type: ",
                                               "[ToonResourceExtensions] Unknown content type: 7"}));
}

TEST_F(OpenScreenByContentTypeTest, AnEpisodeOpensByItsOwnTitle)
{
    EpisodeResource episode;
    episode.id = 77;
    episode.toon = std::make_shared<ToonResource>();
    // The ids 8 and 77 differ from the fixture's 5 and 50, so the expected line can only come from
    // this record.
    episode.toon->id = 8;
    episode.toon->type = "show";
    EpisodeResourceExtensions::OpenScreenByContentType(episode, screens, reader, false);
    EXPECT_EQ(journal, (Journal{"create video", "video init 8/77"}));

    journal.clear();
    // The video screen from the first half is still in the stack, so an empty journal shows that
    // nothing was closed or reused either.
    episode.toon = nullptr;
    EpisodeResourceExtensions::OpenScreenByContentType(episode, screens, reader, false);
    EXPECT_TRUE(journal.empty());
}

} // namespace
} // namespace Orvane::Protocol
