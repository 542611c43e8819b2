/*
 * Runs the reader's controls on a real screen, with a fake client and a clock moved by hand. SetUp
 * opens the title, answers the requests this causes and lets the frames pass in which the screen
 * appears. The tests then tap, toggle and close through the same components a reader would use,
 * and check the result after a known number of frames. Everything advances through the one loop,
 * so a step has no visible effect until enough frames have run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "src/backend/requests/FakeGameClient_testsupport.h"
#include "src/reader/controls/ReadPageAutoScrollController.h"
#include "src/reader/controls/ReadPageUiVisibilityController.h"
#include "src/reader/navigation/ReadPageEpisodeRowButtonView.h"
#include "src/reader/screen/ReadPageScreenControlsTemplate.h"
#include "src/reader/screen/ReaderScreenRig_testsupport.h"
#include "src/reader/settings/ReadPageOverlayDropdown.h"
#include "src/reader/settings/ReadPageOverlayOption.h"
#include "src/reader/settings/ReadPageOverlaySectionFoldout.h"
#include "src/ui/helpers/PointerClickHelper.h"

namespace Orvane::Reader {
namespace {

using nlohmann::json;

// Drops every event, so the tests need no analytics answers. The using-declaration keeps the base
// class's other SendEvent overloads visible, which the override would otherwise hide.
class Silent final : public Analytics::IAnalyticsController {
public:
    using Analytics::IAnalyticsController::SendEvent;
    void SendEvent(std::string_view, Analytics::AnalyticsOptions, bool,
                   const std::vector<Analytics::EventParameter>&) override
    {
    }
};

// A real reader screen from its template, open on the first of two episodes without slices.
class ReaderControlsTest : public ::testing::Test {
protected:
    // The order matters: frames run first so that the open flow can send its request, and an
    // answer can be given just to a request already made.
    void SetUp() override
    {
        rig.Manager().OpenOrUpdateAsync(7, 100, false);
        loop.RunFrames(30);
        json episodes = json::array();
        // Gives episode 100 the number 1 and episode 101 the number 2. Opening on the first leaves
        // a next episode, which the row test needs.
        for (int i = 0; i < 2; ++i)
            episodes.push_back({{"id", 100 + i},
                                {"number", i + 1},
                                {"title", "Episode " + std::to_string(i + 1)},
                                {"locales", {"en"}}});
        Answer(
            "/toons/toons/7",
            json{{"data",
                  {{"id", 7}, {"type", "comic"}, {"title", "Title"}, {"story_group_id", "s"}, {"episodes", episodes}}}}
                .dump());
        Answer("/stories/", json{{"data", json::array()}}.dump());
        // An empty media list leaves the episode without slice rows, so the rows after it are near
        // the top and no picture has to load.
        Answer("/episodes/100/strip", json{{"data", {{"version", 3}, {"media", json::array()}}}}.dump());
        loop.RunFrames(30);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // screen without checking it again.
        ASSERT_NE(rig.Screen(), nullptr);
    }
    // Answers the newest request whose address contains the given fragment.
    void Answer(const std::string& path, const std::string& body)
    {
        // Counts down without wrapping below zero: with three calls i takes 2, 1 and 0, and with
        // none the loop is skipped and the failure below reports the fragment.
        for (std::size_t i = client.calls.size(); i-- > 0;)
            if (client.calls[i].url.find(path) != std::string::npos) {
                client.Answer(i, 200, body);
                // Lets the code waiting for this answer go on, so that its next request is
                // recorded before the following Answer looks for it.
                loop.RunFrames(2);
                return;
            }
        FAIL() << path;
    }
    Platform::Node& Root() const { return rig.Screen()->GetNode(); }
    template <class T>
    T& Part(const char* path) const
    {
        // An empty path stands for the screen's root node, where several controllers live.
        Platform::Node* node = *path ? Root().Find(path) : &Root();
        // An ASSERT returns without a value, which a function returning a reference does not
        // allow, so this is an EXPECT.
        EXPECT_NE(node, nullptr) << path;
        return *node->GetComponent<T>();
    }
    float Alpha(const char* path) const { return Part<Platform::CanvasGroup>(path).Alpha(); }
    // Both flags have to be on, since FollowCanvasGroup clears them together when the title bar is
    // off.
    bool BlocksTaps(const char* path) const
    {
        return Part<Platform::CanvasGroup>(path).BlocksRaycasts() && Part<Platform::CanvasGroup>(path).Interactable();
    }
    // The panel lives in the overlay layer, not under the screen's node, so Root() would not find
    // it. It is null until the settings are first opened.
    Platform::Node* Panel() const { return rig.layers.Overlay().Find("SettingsPanel"); }
    void OpenSettings()
    {
        Part<Platform::Button>("TitleBar/SettingsButton").onClick.Invoke();
        // 30 frames of 16 ms are 480 ms.
        loop.RunFrames(30);
    }

    Platform::Loop loop{Platform::ClockMode::Manual};
    // The comma expression runs the setter while the members are being initialized, so the 16 ms
    // step is in force before those declared after it are built. The stored value is just true.
    bool frameStep = (loop.SetManualFrameStep(16), true);
    Localization::Testing::LocalizationHarness texts{
        std::string(R"({"timestamp": 1, "localizationDictionary": {"en": {"toggle_off": "Off"}}})")};
    std::unique_ptr<Localization::LocalizationManager> localization =
        texts.MakeManager(Platform::SystemLanguage::English);
    Testing::FakeUserProfile user;
    Testing::MemoryStorage storage;
    StorageSystem::AccountSpecificStorage accountStorage{user, storage};
    Orvane::Testing::FakeGameClient client;
    UI::ContentLoaderPool loaders{nullptr};
    Silent analytics;
    // Declared last because it takes references to the members above; it is also destroyed first,
    // while they still exist.
    Testing::ReaderRig rig{loop, client, *localization, accountStorage, user, user, analytics, loaders};
};

TEST_F(ReaderControlsTest, ATapOnTheListFadesBothBarsInWithinTheFadeTimeAndASecondTapHidesThem)
{
    auto& bars = Part<ReadPageUiVisibilityController>("");
    ASSERT_FALSE(bars.IsUiVisible());
    EXPECT_EQ(Alpha("TitleBar"), 0.0f);
    EXPECT_EQ(Alpha("BottomBar"), 0.0f);
    // Hidden, it lets taps through to the rows beneath.
    EXPECT_FALSE(BlocksTaps("BottomBar"));

    Part<UI::PointerClickHelper>("Scroller").OnPointerClick().Invoke();
    loop.RunFrames(6); // about a third of the fade
    // Together the two bounds show that the bar is partway through its fade and did not jump to
    // the end.
    EXPECT_GT(Alpha("TitleBar"), 0.0f);
    EXPECT_LT(Alpha("TitleBar"), 1.0f);
    loop.RunFrames(14); // 0.32 s in all
    EXPECT_TRUE(bars.IsUiVisible());
    EXPECT_EQ(Alpha("TitleBar"), 1.0f);
    // The bottom bar has no fade of its own, so a full value here shows that it follows the title
    // bar's group.
    EXPECT_EQ(Alpha("BottomBar"), 1.0f);
    EXPECT_TRUE(BlocksTaps("BottomBar"));

    Part<UI::PointerClickHelper>("Scroller").OnPointerClick().Invoke();
    loop.RunFrames(20);
    EXPECT_FALSE(bars.IsUiVisible());
    EXPECT_EQ(Alpha("BottomBar"), 0.0f);
    EXPECT_FALSE(BlocksTaps("BottomBar"));
}

TEST_F(ReaderControlsTest, TheSettingsButtonOpensTheSixSectionPanelAndTheScreenClosesItOnLeaving)
{
    ASSERT_EQ(Panel(), nullptr);
    OpenSettings();
    ASSERT_NE(Panel(), nullptr);
    auto& dropdown = Part<ReadPageOverlayDropdown>("SettingsDropdown");
    EXPECT_TRUE(dropdown.IsActive());
    const std::vector<std::string> sections = {"AutoScrollSection",  "AutoUnlockSection", "FontSizeSection",
                                               "LineSpacingSection", "ThemeSection",      "LanguageSection"};
    for (const auto& name : sections)
        EXPECT_NE(Panel()->Find("Container/" + name), nullptr) << name;
    // A comic has no typography to set.
    for (const char* novelOnly : {"FontSizeSection", "LineSpacingSection", "ThemeSection"})
        EXPECT_FALSE(Panel()->Find(std::string("Container/") + novelOnly)->ActiveSelf()) << novelOnly;
    EXPECT_TRUE(Panel()->Find("Container/AutoScrollSection")->ActiveSelf());

    rig.Screen()->CloseScreen(true);
    loop.RunFrames(30);
    // Either outcome will do: the panel may be gone from the overlay layer, or still be there but
    // inactive.
    EXPECT_TRUE(Panel() == nullptr || !Panel()->ActiveInHierarchy());
}

TEST_F(ReaderControlsTest, PickingASpeedInThePanelDrivesTheScreensAutoScrollWhichStopsAtTheEpisodesEnd)
{
    OpenSettings();
    auto& section = *Panel()->Find("Container/AutoScrollSection")->GetComponent<ReadPageOverlaySectionFoldout>();
    Panel()->Find("Container/AutoScrollSection/Header")->GetComponent<Platform::Toggle>()->SetIsOn(true);
    loop.RunFrames(30);
    // Fatal on a mismatch, because the index 2 used below relies on there being enough options.
    ASSERT_EQ(section.Options().size(), 4u);
    auto& autoScroll = Part<ReadPageAutoScrollController>("Scroller");
    section.Options().at(2)->Toggle()->SetIsOn(true); // "1"
    // Checked before another frame runs, so the choice has to take effect within the toggle's own
    // callback.
    EXPECT_EQ(autoScroll.CurrentOptionKey(), "one");
    EXPECT_TRUE(autoScroll.IsAutoScrolling());

    // The episode is empty, so its end is already on screen: the real list model stops it.
    loop.RunFrames(2);
    EXPECT_EQ(autoScroll.CurrentOptionKey(), "off");
}

TEST_F(ReaderControlsTest, TheRowsAfterTheEpisodeComeFromTheirOwnTemplates)
{
    std::vector<std::string> names;
    for (const auto& child : Root().Find("Scroller/Content")->Children())
        if (child->ActiveSelf())
            names.push_back(child->Name());
    // Other rows may be present and the order is not checked; the three named ones just have to be
    // there.
    EXPECT_THAT(names, ::testing::IsSupersetOf({"EndMessage", "NextEpisodeButton", "FooterButtons"}));
    Platform::Node* next = Root().Find("Scroller/Content/NextEpisodeButton");
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next->GetComponent<ReadPageNextEpisodeButtonView>(), nullptr);
    // The row keeps the 240 units its template gave it after the list has placed it.
    EXPECT_EQ(next->Transform().GetRect().height, ReadPageScreenControlsTemplate::EpisodeButtonRowHeight);
}

} // namespace
} // namespace Orvane::Reader
