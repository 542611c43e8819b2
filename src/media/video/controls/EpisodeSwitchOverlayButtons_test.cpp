/*
 * Tests the episode buttons on a real node tree, with a video model rig and a screen double that
 * records its calls. The fixture builds the three buttons under an inactive root and hands over
 * parts and services, and each test then activates the root. One test walks through the playlist
 * and checks visibility and label text; the other invokes the clicks and checks the recorded
 * calls, the created screens and the error log.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/core/logging/ErrorLines_testsupport.h"
#include "src/media/video/VideoModelRig_testsupport.h"
#include "src/media/video/controls/EpisodeSwitchOverlayButtons.h"
#include "tests/doubles/VideoScreenDouble.h"

namespace Orvane::Media {
namespace {

class EpisodeSwitchButtonsTest : public ::testing::Test {
protected:
    EpisodeSwitchButtonsTest()
    {
        EXPECT_TRUE(rig.Build(101, Testing::VideoModelRig::Video(std::nullopt)));
        // Inactive while the parts are assembled, so the component is not enabled before SetParts
        // and Construct have run. Each test activates the root itself.
        root.SetActive(false);
        parts.screen = &screen;
        parts.allEpisodesButton = &root.CreateChild("All").AddComponent<Platform::Button>();
        parts.previousEpisodeButton = &root.CreateChild("Previous").AddComponent<Platform::Button>();
        parts.previousEpisodeButtonLabel = &Label(parts.previousEpisodeButton->GetNode());
        parts.nextEpisodeButton = &root.CreateChild("Next").AddComponent<Platform::Button>();
        parts.nextEpisodeButtonLabel = &Label(parts.nextEpisodeButton->GetNode());
        buttons = &root.AddComponent<EpisodeSwitchOverlayButtons>();
        // The control part stays null here, so the clicks reach the screen double and skip closing
        // the overlay.
        buttons->SetParts(parts);
        buttons->Construct({rig.screens, rig.access, *rig.manager, rig.readingProgress});
    }
    Localization::TextLocalizer& Label(Platform::Node& button)
    {
        Platform::Node& node = button.CreateChild("Label");
        auto& text = node.AddComponent<Platform::Text>();
        auto& label = node.AddComponent<Localization::TextLocalizer>();
        label.SetLocalizationManager(rig.localization.get());
        label.SetTextComponent(&text);
        label.SetLocalizationKey("episode_number");
        return label;
    }
    // Relies on the label node being the button's first child, as Label creates it on an otherwise
    // empty button.
    static std::string LabelText(const Platform::Button& button)
    {
        return button.GetNode().Children().front()->GetComponent<Platform::Text>()->GetText();
    }

    // The one text the labels need, with the same placeholder name that the component substitutes.
    Testing::VideoModelRig rig{
        Platform::SystemLanguage::English,
        R"({"timestamp": 1, "localizationDictionary": {"en": {"episode_number": "Ep ${num}"}}})"};
    // Runs on the rig's loop, so the rig has to be declared first: members are built in order and
    // destroyed in reverse.
    Platform::Scene scene{rig.loop()};
    Platform::Node& root = scene.CreateNode("Buttons");
    Testing::VideoScreenDouble screen;
    EpisodeSwitchOverlayButtons::Parts parts;
    EpisodeSwitchOverlayButtons* buttons = nullptr;
    Orvane::Testing::ErrorLines errors;
};

TEST_F(EpisodeSwitchButtonsTest, TheEndsOfThePlaylistHideTheirButtonAndLabelsShowTheNeighboursNumbers)
{
    struct Case {
        int index;
        bool previous;
        bool next;
        const char* previousLabel;
        const char* nextLabel;
    };
    // Indices count from 0 and episode numbers from 1. Index 0 has no previous and its next is 2;
    // index 1 has neighbours 1 and 3; index 2 is the last, with previous 2.
    const Case cases[] = {{0, false, true, "", "Ep 2"}, {1, true, true, "Ep 1", "Ep 3"}, {2, true, false, "Ep 2", ""}};
    root.SetActive(true);
    for (const Case& c : cases) {
        rig.Watch(c.index);
        buttons->Refresh();
        EXPECT_EQ(parts.previousEpisodeButton->GetNode().ActiveSelf(), c.previous) << c.index;
        EXPECT_EQ(parts.nextEpisodeButton->GetNode().ActiveSelf(), c.next) << c.index;
        // A hidden button's label keeps its old text, so the text is compared just for buttons
        // that show.
        if (c.previous) {
            EXPECT_EQ(LabelText(*parts.previousEpisodeButton), c.previousLabel) << c.index;
        }
        if (c.next) {
            EXPECT_EQ(LabelText(*parts.nextEpisodeButton), c.nextLabel) << c.index;
        }
    }
}

TEST_F(EpisodeSwitchButtonsTest, NextAndPreviousMoveTheScreenAndAFailedDrawerIsLoggedWithTheButtonHeld)
{
    // The middle episode has a neighbour on both sides, so both step buttons are active.
    rig.Watch(1);
    root.SetActive(true);
    rig.loop().RunFrames(1);
    parts.nextEpisodeButton->onClick.Invoke();
    parts.previousEpisodeButton->onClick.Invoke();
    EXPECT_THAT(screen.calls, ::testing::ElementsAre("SelectNext", "SelectPrevious"));

    parts.allEpisodesButton->onClick.Invoke();
    // Lets the coroutine get past the awaited access lookup to the creation of the drawer.
    rig.loop().RunFrames(2);
    // The button is enabled again by the drawer's close event, which is not subscribed to when
    // opening fails, so it stays held.
    EXPECT_FALSE(parts.allEpisodesButton->Interactable()) << "a second quick tap reaches nothing";
    EXPECT_THAT(rig.screens.created, ::testing::ElementsAre("AllEpisodesShowsBottomDrawerScreen"));
    // Matches the fixed prefix and leaves the exception's own text open.
    EXPECT_THAT(errors.On(std::string(EpisodeSwitchOverlayButtons::LogChannel)),
                ::testing::ElementsAre(
                    ::testing::StartsWith("Unexpected exception trying to show all episodes, exception = ")));
}

} // namespace
} // namespace Orvane::Media
