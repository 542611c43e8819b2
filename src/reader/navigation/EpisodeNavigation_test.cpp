/*
 * Tests how the reader moves between episodes: the bar's buttons, the rows for the next and
 * previous episode, the pulse, the daily pass badge and the cover on the unlock popup. The fixture
 * binds hand-written doubles into one container, and Make injects the component under test from
 * it. A tap then runs the real component code, and the doubles write down what reached them:
 * lookups in access, opens in reader, jumps in scroller, popup and drawer calls in the shared
 * journal. Many checks compare these records as whole lists, so an extra call fails as surely as a
 * missing one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/di/Container.h"
#include "platform/runtime/TaskCompletionSource.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/doubles/ToonsAccessManagerStub.h"
#include "src/commerce/IUnlockStripPopup.h"
#include "src/core/json/JsonMapper.h"
#include "src/core/localization/LocalizationHarness_testsupport.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/core/storage/AccountSpecificStorageExtensions.h"
#include "src/engagement/ISupportEmailSender.h"
#include "src/reader/IReadPageAutoUnlockController.h"
#include "src/reader/IReadPageScreenManager.h"
#include "src/reader/ReadPagePopupHelper.h"
#include "src/reader/ReaderFixtures_testsupport.h"
#include "src/reader/ToonResourceWrapper.h"
#include "src/reader/navigation/BreathAnimation.h"
#include "src/reader/navigation/ReadPageDailyPassBadge.h"
#include "src/reader/navigation/ReadPageEpisodeButtons.h"
#include "src/reader/navigation/ReadPageEpisodeRowButtonView.h"
#include "src/screens/ScreenStackFixture_testsupport.h"
#include "src/screens/UniversalPopup.h"
#include "src/screens/UniversalPopupHelper.h"
#include "src/series/IAllEpisodesReaderDrawerScreen.h"
#include "src/series/ITimeLeftLabel.h"

namespace Orvane::Reader {
namespace {

using Protocol::EpisodeAccessData;
using Protocol::ToonAccessData;

// Access data of the test, answered at once or, while held, when the test says.
class TestAccess final : public Commerce::Testing::ToonsAccessManagerStub {
public:
    // Notes whether the caller asked past the cache, then gives the data, null when answerNothing
    // is set, or an open task while hold is set. hold is checked first, so answerNothing has no
    // effect on a held lookup. The finished task lets a caller go on within the tap, which is why
    // many tests check right after it without running the loop.
    Platform::Task<std::shared_ptr<ToonAccessData>> GetToonAccess(int, bool forceRequest,
                                                                  Platform::CancellationToken) override
    {
        lookups.push_back(forceRequest ? "forced" : "cached");
        if (!hold)
            return Platform::Task<std::shared_ptr<ToonAccessData>>::FromResult(answerNothing ? nullptr : data);
        // There is one slot: a second held lookup would replace the source of the first, and the
        // test could then finish just the later one.
        pending = std::make_unique<Platform::TaskCompletionSource<std::shared_ptr<ToonAccessData>>>();
        return pending->GetTask();
    }
    // The result points into the episodes vector, so it is good until the next Episode call on the
    // same data. With a repeated id the first entry wins.
    const EpisodeAccessData* GetEpisodeAccessData(const ToonAccessData& access, int episodeId) const override
    {
        if (access.episodes)
            for (const auto& episode : *access.episodes)
                if (episode.episodeId == episodeId)
                    return &episode;
        return nullptr;
    }
    // Measures against the fixed now and not the machine's clock, so the badge cases give the same
    // result on any day. An episode without an entry reaches the helper as null.
    std::optional<DateTime> GetAccessExpiresAt(const ToonAccessData& access, int episodeId) const override
    {
        return AccessExpiresAfter(GetEpisodeAccessData(access, episodeId), now);
    }
    // Refuses a silent unlock, so no test can open a locked episode by that way.
    Platform::Task<bool> UnlockEpisodeSilently(int, int, Commerce::AccessType) override
    {
        return Platform::Task<bool>::FromResult(false);
    }
    // Appends an entry and hands it back so that a test can fill in more, as the badge tests do
    // with accessExpiresAt. Use the reference at once, since the next push_back may move the
    // entries. The id isn't checked for duplicates.
    EpisodeAccessData& Episode(int episodeId, bool access)
    {
        if (!data->episodes)
            data->episodes.emplace();
        EpisodeAccessData entry;
        entry.episodeId = episodeId;
        entry.hasAccess = access;
        data->episodes->push_back(entry);
        return data->episodes->back();
    }

    // Answers share this object, so an entry added later also shows in an answer already given. A
    // test that needs a clean slate puts a new object here.
    std::shared_ptr<ToonAccessData> data = std::make_shared<ToonAccessData>();
    DateTime now{DateTime(2024, 3, 5, 7, 8, 9, 0, DateTimeKind::Utc)};
    bool answerNothing = false;
    bool hold = false;
    std::unique_ptr<Platform::TaskCompletionSource<std::shared_ptr<ToonAccessData>>> pending;
    std::vector<std::string> lookups;
};

// Writes an open as title, episode and mode: title 5 and episode 102 with auto-unlock become
// "5/102 auto-unlock". It doesn't touch the wrapper, so the current episode stays the same after
// an open.
class RecordingReader final : public IReadPageScreenManager {
public:
    void OpenOrUpdateAsync(int toonId, int episodeId, bool isAutoUnlockApplicable) override
    {
        opens.push_back(std::to_string(toonId) + "/" + std::to_string(episodeId) +
                        (isAutoUnlockApplicable ? " auto-unlock" : " manual"));
    }
    std::vector<std::string> opens;
};

// A requested scroll is noted but doesn't set jumping; a test sets that by hand to play a scroll
// still under way.
class RecordingScroller final : public IReadPageEpisodeScroller {
public:
    bool ScrollInProgress() const override { return jumping; }
    void ScrollToEpisodeStart(int episodeId) override { scrolledTo.push_back(episodeId); }
    bool jumping = false;
    std::vector<int> scrolledTo;
};

class RunningAttempt final : public IReadPageAutoUnlockController {
public:
    void Init() override { }
    Platform::Task<> RequestAndAppendEpisode(int) override { return Platform::Task<>::CompletedTask(); }
    void Cancel() override { }
    bool IsRequestInProgress() const override { return running; }
    Platform::Event<bool>& OnRequestInProgressStatusChanged() override { return changed; }
    // The state is stored before the event is raised, so a listener that asks IsRequestInProgress
    // from its handler gets the new value.
    void Set(bool value)
    {
        running = value;
        changed.Invoke(value);
    }
    bool running = false;
    Platform::Event<bool> changed;
};

// Sends nothing; it is here because the UniversalPopupHelper below is constructed with a mail
// sender.
class NoMail final : public Analytics::ISupportEmailSender {
public:
    void Send(Analytics::SupportEmailSource, const std::vector<std::pair<std::string, std::string>>&) override { }
};

// The cover appears in the entry only when an override was passed, so an entry without it proves
// that none came. journal must be set before Init, which the template callback in the fixture does
// as it adds the component.
class UnlockPopup final : public BaseScreen, public Commerce::IUnlockStripPopup {
public:
    void Init(std::shared_ptr<Protocol::EpisodeResource> episode, std::shared_ptr<ToonAccessData>,
              bool isAutoUnlockApplicable, std::optional<std::string> coverUrlOverride) override
    {
        journal->push_back("unlock popup " + std::to_string(episode->id) +
                           (isAutoUnlockApplicable ? " auto-unlock" : " manual") +
                           (coverUrlOverride ? " cover " + *coverUrlOverride : ""));
    }
    std::vector<std::string>* journal = nullptr;
};

// One double plays the three drawer types, and name tells them apart in the journal. The two
// SetupEpisodeNumber overloads are logged in different words, "reading 3" and "at 2 of 4", so a
// test can see which one was called.
class Drawer final : public Series::IAllEpisodesReaderDrawerScreen {
public:
    void Setup(std::shared_ptr<Protocol::ToonResource> toon, const std::vector<Protocol::EpisodeProgressData>&,
               std::shared_ptr<ToonAccessData> access, BaseScreen*) override
    {
        journal->push_back(name + " setup " + std::to_string(toon->id) + (access ? " with access" : " empty"));
    }
    void SetupEpisodeNumber(int episodeNumberToRead) override
    {
        journal->push_back(name + " reading " + std::to_string(episodeNumberToRead));
    }
    void SetupEpisodeNumber(int currentEpisodeNumber, int totalEpisodes) override
    {
        journal->push_back(name + " at " + std::to_string(currentEpisodeNumber) + " of " +
                           std::to_string(totalEpisodes));
    }
    std::string name;
    std::vector<std::string>* journal = nullptr;
};

class RecordingTimeLeft final : public Series::ITimeLeftLabel {
public:
    void SetEndTime(DateTime endTime) override { ends.push_back(endTime); }
    std::vector<DateTime> ends;
};

// The reader's scope over a screen stack with the unlock popup, the drawers and the universal
// popup; a comic of four episodes (100..103) whose 101 is being read.
class NavigationTest : public ::testing::Test {
protected:
    NavigationTest()
    {
        UniversalPopup::RegisterTemplate(t.templates);
        t.templates.Register("Popups/UnlockStripPopup",
                             [this](Platform::Node& root) { root.AddComponent<UnlockPopup>().journal = &journal; });
        // The callbacks run when a drawer is opened, long after this loop, so type is captured by
        // value and not by reference.
        for (const std::string_view type : {Series::IAllEpisodesReaderDrawerScreen::ComicScreenType,
                                            Series::IAllEpisodesReaderDrawerScreen::NovelScreenType,
                                            Series::IAllEpisodesReaderDrawerScreen::ShowScreenType})
            t.templates.Register("Screens/" + std::string(type), [this, type](Platform::Node& root) {
                auto& drawer = root.AddComponent<Drawer>();
                drawer.name = std::string(type);
                drawer.journal = &journal;
            });
        scope.Bind<IScreenManager>().FromInstance(t.screens);
        scope.Bind<ToonResourceWrapper>().FromInstance(wrapper);
        scope.Bind<Commerce::IToonsAccessManager>().FromInstance(access);
        scope.Bind<IReadPageScreenManager>().FromInstance(reader);
        scope.Bind<ReadPagePopupHelper>().FromInstance(popupHelper);
        scope.Bind<UniversalPopupHelper>().FromInstance(universalPopups);
        scope.Bind<StorageSystem::AccountSpecificStorage>().FromInstance(accountStorage);
        scope.Bind<IReadPageAutoUnlockController>().FromInstance(attempt);
        scope.Bind<Localization::ILocalizationManager>().FromInstance(*localization);
        scope.Build();
        // Episode 101 has a neighbour on both sides, so next and previous have something to act on
        // unless a test opens another title.
        Open(Testing::MakeToon(5, "comic", 4), 101);
    }

    // Tests also call this with components already built, to check that they follow the wrapper to
    // the new title or episode.
    void Open(std::shared_ptr<Protocol::ToonResource> toon, int episodeId)
    {
        wrapper.Initialize(std::move(toon), episodeId);
    }

    // A component of type T on a fresh node, injected from the reader's scope and enabled.
    template <class T, class Configure>
    T& Make(const std::string& name, Configure configure)
    {
        Platform::Node& node = t.scene.CreateNode(name);
        // The node stays off until its parts are set and its services injected. The badge, for
        // one, reads its label root in Awake and the wrapper in OnEnable, and gives up when it
        // finds null there.
        node.SetActive(false);
        T& component = node.AddComponent<T>();
        configure(node, component);
        Platform::InjectSubtree(node, scope);
        node.SetActive(true);
        // Gives work that waits for the loop one frame before the test goes on.
        t.loop.RunFrames(1);
        return component;
    }

    // Borrowed pointers to the parts MakeBar creates; the nodes belong to the scene, so nothing
    // here is to be deleted.
    struct Bar {
        ReadPageEpisodeButtons* buttons = nullptr;
        Platform::Button* all = nullptr;
        Platform::Button* previous = nullptr;
        Platform::Button* next = nullptr;
        Platform::Text* previousLabel = nullptr;
        Platform::Text* nextLabel = nullptr;
    };
    Bar MakeBar()
    {
        Bar bar;
        bar.buttons = &Make<ReadPageEpisodeButtons>("Bar", [&](Platform::Node& node, ReadPageEpisodeButtons& buttons) {
            // Puts text, localizer and button on one child node, returns the button and hands the
            // other two out through the reference parameters. With the key episode_num, a label
            // given the number 3 reads "Episode 3" in English.
            const auto labelled = [&node](const char* name, Platform::Text*& text,
                                          Localization::TextLocalizer*& localizer) -> Platform::Button* {
                Platform::Node& child = node.CreateChild(name);
                text = &child.AddComponent<Platform::Text>();
                localizer = &child.AddComponent<Localization::TextLocalizer>();
                localizer->SetLocalizationKey("episode_num");
                return &child.AddComponent<Platform::Button>();
            };
            Localization::TextLocalizer* previousLocalizer = nullptr;
            Localization::TextLocalizer* nextLocalizer = nullptr;
            bar.all = &node.CreateChild("All").AddComponent<Platform::Button>();
            bar.previous = labelled("Previous", bar.previousLabel, previousLocalizer);
            bar.next = labelled("Next", bar.nextLabel, nextLocalizer);
            buttons.SetButtons(bar.all, bar.previous, previousLocalizer, bar.next, nextLocalizer);
            buttons.SetEpisodeScroller(&scroller);
        });
        return bar;
    }
    // The row gets an animation in any case; breath is for a test that wants to look at it, and
    // may be left null.
    ReadPageNextEpisodeButtonView& MakeNextRow(BreathAnimation** breath = nullptr)
    {
        return Make<ReadPageNextEpisodeButtonView>("NextRow",
                                                   [&](Platform::Node& node, ReadPageNextEpisodeButtonView& view) {
                                                       view.SetButton(&node.AddComponent<Platform::Button>());
                                                       auto& animation = node.AddComponent<BreathAnimation>();
                                                       view.SetBreathAnimation(&animation);
                                                       if (breath)
                                                           *breath = &animation;
                                                   });
    }
    // The assertion returns from this helper before the click, so a tap on a hidden button fails
    // the test and has no further effect.
    static void Tap(Platform::Button* button)
    {
        ASSERT_TRUE(button->GetNode().ActiveInHierarchy());
        button->onClick.Invoke();
    }
    // Raises the click event directly, without looking at Interactable. A second tap in a row
    // therefore reaches the event even if the view has disabled its button.
    static void Tap(Platform::Component& row) { row.GetNode().GetComponent<Platform::Button>()->onClick.Invoke(); }
    // Gives localization keys and not shown texts, in stack order, so the checks don't depend on
    // wording. Other screens and popups without a body text are left out.
    std::vector<std::string> PopupBodies() const
    {
        std::vector<std::string> keys;
        for (BaseScreen* screen : t.screens.Screens())
            if (auto* popup = dynamic_cast<UniversalPopup*>(screen); popup && popup->BodyText())
                keys.push_back(popup->BodyText()->LocalizationKey());
        return keys;
    }

    // Members are built in the order written here, and later ones take earlier ones: the helpers
    // need t.screens, user, localization and mail. Keep a new member below what it uses.
    Orvane::Testing::ScreenStackFixture t;
    // French has its own episode_num text while the manager is made for English, so a label in the
    // wrong language would show as "Épisode" and fail the comparison.
    Localization::Testing::LocalizationHarness texts{std::string(
        R"({"timestamp": 1, "localizationDictionary": {"en": {"episode_num": "Episode ${num}", "oops_popup": "Oops", )"
        R"("no_connection_popup": "No connection", "ok_btn": "OK"}, "fr": {"episode_num": "Épisode ${num}"}}})")};
    std::unique_ptr<Localization::LocalizationManager> localization =
        texts.MakeManager(Platform::SystemLanguage::English);
    Testing::FakeUserProfile user;
    Testing::MemoryStorage storage;
    StorageSystem::AccountSpecificStorage accountStorage{user, storage};
    NoMail mail;
    ToonResourceWrapper wrapper{*localization};
    TestAccess access;
    RecordingReader reader;
    RecordingScroller scroller;
    RunningAttempt attempt;
    std::vector<std::string> journal;
    ReadPagePopupHelper popupHelper{t.screens};
    UniversalPopupHelper universalPopups{t.screens, user, *localization, mail};
    // Being the last member, the container is destroyed first, while the instances bound to it
    // still exist.
    Platform::Container scope{&t.loop};
};

TEST_F(NavigationTest, TheBarShowsOnlyNeighboursInTheAppLanguage)
{
    struct Case {
        const char* name;
        std::vector<std::vector<std::string>> locales;
        int current;
        const char* next;
        const char* previous;
    };
    const std::vector<std::string> en{"en"};
    const std::vector<std::string> fr{"fr"};
    // Episode 101 is number 2, so its neighbours read 3 and 1, while 103 has just number 3 before
    // it. In the French case 103 is in English, yet next stays hidden: the bar looks at the direct
    // neighbour and doesn't skip ahead to a readable one.
    const Case cases[] = {
        {"in the middle", {en, en, en, en}, 101, "Episode 3", "Episode 1"},
        {"the last", {en, en, en, en}, 103, nullptr, "Episode 3"},
        {"the first", {en, en, en, en}, 100, "Episode 2", nullptr},
        {"neighbours only in French", {fr, en, fr, en}, 101, nullptr, nullptr},
    };
    // One bar serves the four cases, so they also check that buttons hidden by one title come back
    // with another.
    const Bar bar = MakeBar();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(Testing::MakeToon(5, "comic", c.locales), c.current);
        EXPECT_EQ(bar.next->GetNode().ActiveSelf(), c.next != nullptr);
        EXPECT_EQ(bar.previous->GetNode().ActiveSelf(), c.previous != nullptr);
        if (c.next) {
            EXPECT_EQ(bar.nextLabel->GetText(), c.next);
        }
        if (c.previous) {
            EXPECT_EQ(bar.previousLabel->GetText(), c.previous);
        }
    }
}

TEST_F(NavigationTest, NextInTheBarScrollsToALoadedEpisodeWithoutALookup)
{
    // Once 102 is in the loaded list, a scroll is enough. A lookup or a reopened reader would show
    // up in the two lists checked for emptiness below.
    wrapper.AppendLoadedEpisode(102);
    const Bar bar = MakeBar();
    Tap(bar.next);

    EXPECT_EQ(scroller.scrolledTo, std::vector<int>{102});
    EXPECT_TRUE(access.lookups.empty());
    EXPECT_TRUE(reader.opens.empty());
}

TEST_F(NavigationTest, NextInTheBarDoesNothingWhileTheListIsJumping)
{
    // Episode 102 isn't loaded here, so without the check for a running jump this tap would go on
    // to an access lookup.
    const Bar bar = MakeBar();
    scroller.jumping = true;
    Tap(bar.next);
    EXPECT_TRUE(access.lookups.empty());
    EXPECT_TRUE(reader.opens.empty());
}

// The bar asks with auto-unlock off, hence "manual" in both records; the rows further down ask
// with it on.
TEST_F(NavigationTest, TheBarOpensAnOpenNeighbourAndShowsTheUnlockPopupForALockedOne)
{
    access.Episode(100, true);
    access.Episode(102, false);
    const Bar bar = MakeBar();

    Tap(bar.previous);
    EXPECT_EQ(reader.opens, std::vector<std::string>{"5/100 manual"});
    // The recorded open of 100 didn't move the wrapper, so 101 is still current and next means
    // 102.
    Tap(bar.next);
    EXPECT_EQ(journal, std::vector<std::string>{"unlock popup 102 manual"});
    // The cache serves until the reader is loaded again; then the back end is asked.
    Open(Testing::MakeToon(5, "comic", 4), 101);
    Tap(bar.next);
    EXPECT_EQ(access.lookups, (std::vector<std::string>{"cached", "cached", "forced"}));
}

TEST_F(NavigationTest, AnEpisodeOpenedFromTheBarIsToldToAnOpenDrawer)
{
    access.Episode(102, true);
    const Bar bar = MakeBar();
    Tap(bar.all);
    // Opening the drawer wrote its setup entries; they are dropped so that the journal holds just
    // what the next tap causes.
    journal.clear();

    Tap(bar.next);
    EXPECT_EQ(reader.opens, std::vector<std::string>{"5/102 manual"});
    // The drawer is told the episode's number and not its id: 102 is the third of 100..103.
    EXPECT_EQ(journal, std::vector<std::string>{"AllEpisodesBottomDrawerScreen reading 3"});
}

TEST_F(NavigationTest, EachContentTypeGetsItsOwnDrawerFilledWithTheAccessData)
{
    struct Case {
        const char* type;
        std::vector<std::string> journal;
    };
    const Case cases[] = {
        {"comic", {"AllEpisodesBottomDrawerScreen setup 5 with access", "AllEpisodesBottomDrawerScreen at 2 of 4"}},
        {"novel",
         {"AllEpisodesNovelsBottomDrawerScreen setup 5 with access", "AllEpisodesNovelsBottomDrawerScreen at 2 of 4"}},
        {"show",
         {"AllEpisodesShowsBottomDrawerScreen setup 5 with access", "AllEpisodesShowsBottomDrawerScreen at 2 of 4"}},
        {"audio", {}},
    };
    const Bar bar = MakeBar();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        journal.clear();
        t.errors.clear();
        auto toon = Testing::MakeToon(5, c.type, 4);
        // Set to agree with the four episodes made above, so the total reads 4 whether it comes
        // from the count or from the list.
        toon->episodesCount = 4;
        Open(toon, 101);
        Tap(bar.all);
        EXPECT_EQ(journal, c.journal);
        // The audio type has no drawer: the tap must leave the journal empty and log exactly one
        // error, while the other types log none.
        EXPECT_EQ(t.errors.size(), c.journal.empty() ? 1U : 0U);
        t.screens.CloseScreensExceptMain();
        // Gives the closed drawer time to go, so the next case doesn't start with it still open.
        t.loop.RunFrames(30);
    }
    // Using the bar also stores 101 as the current episode of title 5. The start value 0 can't be
    // mistaken for it.
    int episodeId = 0;
    EXPECT_TRUE(
        StorageSystem::AccountSpecificStorageExtensions::TryGetCurrentReadEpisodeId(accountStorage, 5, episodeId));
    EXPECT_EQ(episodeId, 101);
}

TEST_F(NavigationTest, ADrawerWithoutAccessDataClosesWithTheNoConnectionPopup)
{
    // The lookup ends with null here and doesn't throw, so this covers a missing answer and not an
    // exception.
    access.answerNothing = true;
    const Bar bar = MakeBar();
    Tap(bar.all);
    t.loop.RunFrames(30);

    EXPECT_EQ(t.screens.FindScreen<Series::IComicEpisodesScreenBase>(), nullptr);
    EXPECT_EQ(PopupBodies(), std::vector<std::string>{"no_connection_popup"});
    EXPECT_TRUE(journal.empty()) << "never set up empty";
}

TEST_F(NavigationTest, TheRowButtonsLookUpAFreshAnswerAndActOnIt)
{
    struct Case {
        const char* name;
        bool nextRow;
        // Three states: true for an open episode, false for a locked one, and empty for a lookup
        // that brings no data.
        std::optional<bool> access;
        std::vector<std::string> opens;
        std::vector<std::string> journal;
        std::vector<std::string> popups;
    };
    const Case cases[] = {
        {"next open", true, true, {"5/102 auto-unlock"}, {}, {}},
        {"next locked", true, false, {}, {"unlock popup 102 auto-unlock"}, {}},
        {"next without answer", true, std::nullopt, {}, {}, {"no_connection_popup"}},
        {"previous open", false, true, {"5/100 auto-unlock"}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reader.opens.clear();
        journal.clear();
        access.lookups.clear();
        // Episode appends and a lookup takes the first match. Without a new object, the open entry
        // for 102 from the first case would hide the locked one added by the second.
        access.data = std::make_shared<ToonAccessData>();
        access.answerNothing = !c.access;
        if (c.access) {
            // Both neighbours get the same access, so a case works for either row.
            access.Episode(100, *c.access);
            access.Episode(102, *c.access);
        }
        // A new row is made for each case. Earlier ones stay in the scene, but nothing taps them
        // again.
        if (c.nextRow)
            Tap(MakeNextRow());
        else
            Tap(Make<ReadPagePreviousEpisodeButtonView>(
                "PreviousRow", [](Platform::Node& node, ReadPagePreviousEpisodeButtonView& view) {
                    view.SetButton(&node.AddComponent<Platform::Button>());
                }));
        // A row asks past the cache on its first tap, while the bar starts with a cached answer.
        EXPECT_EQ(access.lookups, std::vector<std::string>{"forced"});
        EXPECT_EQ(reader.opens, c.opens);
        EXPECT_EQ(journal, c.journal);
        EXPECT_EQ(PopupBodies(), c.popups);
        t.screens.CloseScreensExceptMain();
        t.loop.RunFrames(30);
    }
}

TEST_F(NavigationTest, ADoubleTapOnTheNextRowGivesOneLookup)
{
    // Holding the answer keeps the first lookup open across the second tap; with an instant answer
    // the two taps would come one after the other and prove nothing.
    access.hold = true;
    access.Episode(102, true);
    auto& row = MakeNextRow();
    Tap(row);
    Tap(row);
    EXPECT_EQ(access.lookups.size(), 1U);

    // The row takes up the answer when the loop runs, hence the frame before the checks.
    access.pending->TrySetResult(access.data);
    t.loop.RunFrames(1);
    EXPECT_EQ(reader.opens, std::vector<std::string>{"5/102 auto-unlock"});
    // The row must come out of its busy state once the answer has been handled, or it would stay
    // blocked for later taps.
    EXPECT_FALSE(row.IsButtonInProgress());
}

TEST_F(NavigationTest, TheRowButtonsWaitForARunningAutoUnlockAttempt)
{
    auto& row = MakeNextRow();
    const auto* button = row.GetNode().GetComponent<Platform::Button>();
    EXPECT_TRUE(button->Interactable());
    // No frame runs between the change and the check, so the row has to react inside the event
    // itself.
    attempt.Set(true);
    EXPECT_FALSE(button->Interactable());
    attempt.Set(false);
    EXPECT_TRUE(button->Interactable());
}

TEST_F(NavigationTest, TheNextRowPulsesUntilTappedAndResumesItsPulseWhenShownAgain)
{
    // The lookup stays open after the tap, so the last checks see the pulse stopped while the
    // request is still under way.
    access.hold = true;
    BreathAnimation* breath = nullptr;
    auto& row = MakeNextRow(&breath);
    const auto scale = [&row] { return row.GetNode().Transform().LocalScale().x; };

    row.LaunchBreathAnimation();
    t.loop.RunFrames(30);
    // The animation keeps its default target of 0.96, so the pulse goes below 1. An exact value
    // would tie the test to the easing and the length of a frame.
    EXPECT_LT(scale(), 1.0f);
    row.GetNode().SetActive(false);
    EXPECT_EQ(scale(), 1.0f);
    // The test doesn't launch the pulse again: the row has to remember that it was running when it
    // was hidden.
    row.GetNode().SetActive(true);
    EXPECT_TRUE(breath->IsRunning());

    Tap(row);
    EXPECT_FALSE(breath->IsRunning());
    EXPECT_EQ(scale(), 1.0f);
}

TEST_F(NavigationTest, TheBadgeShowsOnlyForAnAccessEndingInTheFuture)
{
    // The expiry is a text of Unix seconds. 1709622489 plus 3600 is 1709626089, an hour ahead of
    // the fixed now, and minus 3600 is 1709618889, an hour behind. Empty or unreadable text counts
    // as no end, so the badge stays hidden.
    struct Case {
        const char* name;
        std::string expiresAt;
        bool shown;
    };
    // 2024-03-05 07:08:09 UTC is 1709622489.
    const Case cases[] = {
        {"an hour left", "1709626089", true},
        {"ended", "1709618889", false},
        {"no end", "", false},
        {"not a number", "soon", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        access.data = std::make_shared<ToonAccessData>();
        access.Episode(101, true).accessExpiresAt = c.expiresAt;
        // Lives for one pass of the loop while the badge keeps a pointer to it, so the badge has
        // to be gone before the pass ends.
        RecordingTimeLeft timeLeft;
        Platform::Node* root = nullptr;
        Make<ReadPageDailyPassBadge>("Badge", [&](Platform::Node& node, ReadPageDailyPassBadge& badge) {
            root = &node.CreateChild("Pass");
            badge.SetParts(root, &timeLeft);
        });
        EXPECT_EQ(root->ActiveSelf(), c.shown);
        // A hidden badge must not be given an end time either, so the count is 0 in those cases.
        EXPECT_EQ(timeLeft.ends.size(), c.shown ? 1U : 0U);
        if (c.shown) {
            EXPECT_EQ(timeLeft.ends.front(), DateTime(2024, 3, 5, 8, 8, 9, 0, DateTimeKind::Utc));
        }
        // The parent is the badge's own node, so this removes the component together with its
        // label, and the frame after it lets the removal finish.
        root->Parent()->Destroy();
        t.loop.RunFrames(1);
    }
}

TEST_F(NavigationTest, TheBadgeKeepsItsStateWhenNoAccessDataArrives)
{
    access.Episode(101, true).accessExpiresAt = "1709626089";
    RecordingTimeLeft timeLeft;
    Platform::Node* root = nullptr;
    Make<ReadPageDailyPassBadge>("Badge", [&](Platform::Node& node, ReadPageDailyPassBadge& badge) {
        root = &node.CreateChild("Pass");
        badge.SetParts(root, &timeLeft);
    });
    ASSERT_TRUE(root->ActiveSelf());

    access.answerNothing = true;
    // Episode 102 has no entry, so a refresh that got data would hide the badge. It stays because
    // the null answer ends the refresh before the visibility is touched.
    wrapper.Initialize(Testing::MakeToon(5, "comic", 4), 102);
    EXPECT_TRUE(root->ActiveSelf());
    // The first lookup comes from enabling the badge, the second from the update; the second shows
    // that a refresh did run and wasn't merely skipped.
    EXPECT_EQ(access.lookups, (std::vector<std::string>{"cached", "cached"}));
}

TEST_F(NavigationTest, TheUnlockPopupShowsTheTitlesCoverForAnEpisodeWithoutOne)
{
    // Builds a media list with a single horizontal cover by reading it from JSON, the same mapping
    // the records use.
    const auto horizontal = [](const char* url) {
        return std::vector<Protocol::MediaResource>{Json::JsonMapper::FromJson<Protocol::MediaResource>(
            std::string(R"({"collection": "cover_horizontal", "urls": {"1078w": ")") + url + R"("}})")};
    };
    auto toon = Testing::MakeToon(5, "comic", 2);
    toon->media = horizontal("title-cover");
    (*toon->episodes)[0]->media = horizontal("episode-cover");
    // Episode 100 has its own cover, so no override is passed. Episode 101 has none and gets the
    // title's cover as the override.
    for (const auto& episode : *toon->episodes)
        popupHelper.ShowUnlockPopup(toon, episode, access.data, true);

    EXPECT_EQ(journal, (std::vector<std::string>{"unlock popup 100 auto-unlock",
                                                 "unlock popup 101 auto-unlock cover title-cover"}));
}

} // namespace
} // namespace Orvane::Reader
