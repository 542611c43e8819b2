/*
 * Opens the popup on the fixture's screen stack with five tags held in memory, works its controls
 * and checks the sets, the counters and what a close hands over. Open supplies the tags source
 * before Init and subscribes to the result; Close moves that subscription to the popup it closes.
 * The results gather in one list for the whole test, so the sizes checked are running totals.
 */
#include "src/discovery/toons/TagFiltersPopup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "src/discovery/toons/ContentTypeToggle.h"
#include "src/discovery/toons/GenericTagsSelector.h"
#include "src/discovery/toons/GenreFilterButton.h"
#include "src/discovery/toons/ToonsFixture_testsupport.h"
#include "src/ui/buttons/MultiGraphicsToggle.h"

namespace Orvane::Discovery {
namespace {

using Filters = TagFiltersPopup::Filters;
using Types = TagFiltersPopup::ContentTypes;
constexpr int Show = static_cast<int>(Protocol::ToonTypeSingle::Show);
constexpr int Comic = static_cast<int>(Protocol::ToonTypeSingle::Comic);

// The type is the text by which the source in Open sorts tags into genres and generic ones.
std::shared_ptr<Protocol::TagResource> Tag(int id, std::string name, const char* type)
{
    auto tag = std::make_shared<Protocol::TagResource>();
    tag->id = id;
    tag->name = std::move(name);
    tag->type = type;
    tag->color = "#FF0000";
    return tag;
}

class TagFiltersPopupTest : public Testing::ToonsFixture {
protected:
    TagFiltersPopupTest()
    {
        // The genres are out of name order on purpose of the sorting check: by name they are
        // Action 2, Mystery 3, Romance 1.
        tags = {Tag(1, "Romance", "genre"), Tag(2, "Action", "genre"), Tag(3, "Mystery", "genre"),
                Tag(10, "New", "generic"), Tag(11, "Completed", "generic")};
    }
    TagFiltersPopup& Open(const Filters& filters, const Types& types)
    {
        auto* popup = stack.screens.CreateScreen<TagFiltersPopup>();
        EXPECT_NE(popup, nullptr);
        // The function reads the member list at each call, so a test can change the tags and raise
        // tagsUpdated to play a refresh.
        popup->SetTagsSource({[this](Protocol::TagType type) {
                                  TagFiltersPopup::TagList kind;
                                  // Anything but Genre is answered with the generic tags, so a
                                  // query for ContentType returns ids 10 and 11 again and adds no
                                  // new ones.
                                  const char* name = type == Protocol::TagType::Genre ? "genre" : "generic";
                                  for (const auto& tag : tags)
                                      if (tag->type == name)
                                          kind.push_back(tag);
                                  return kind;
                              },
                              &tagsUpdated});
        popup->Init(&filters, &types);
        applied = popup->OnApplyFilters().Subscribe(
            [this](const Filters& f, const Types& t) { handedOver.emplace_back(f, t); });
        Settle();
        return *popup;
    }
    static Platform::Node& Part(TagFiltersPopup& popup, const std::string& path)
    {
        return *popup.GetNode().Find("Panel/" + path);
    }
    static bool CounterShown(TagFiltersPopup& popup, const char* header)
    {
        return Part(popup, std::string("Scroll/Content/") + header + "/Counter").ActiveSelf();
    }
    static std::string CounterText(TagFiltersPopup& popup, const char* header)
    {
        return Part(popup, std::string("Scroll/Content/") + header + "/Counter")
            .GetComponent<Platform::Text>()
            ->GetText();
    }
    void Close(TagFiltersPopup& popup)
    {
        // Dropped first and then taken on the popup being closed, so one close adds at most one
        // entry even though Open has subscribed already.
        applied.Reset();
        applied = popup.OnApplyFilters().Subscribe(
            [this](const Filters& f, const Types& t) { handedOver.emplace_back(f, t); });
        popup.CloseScreen(true);
        Settle();
    }
    // Finds a toggle by type, so tests do not depend on the order of the settings; null if the
    // popup has none.
    static ContentTypeToggle* ToggleOf(TagFiltersPopup& popup, int type)
    {
        for (ContentTypeToggle* toggle : popup.ContentToggles())
            if (static_cast<int>(toggle->ContentType()) == type)
                return toggle;
        return nullptr;
    }

    std::vector<std::shared_ptr<Protocol::TagResource>> tags;
    Platform::Event<> tagsUpdated;
    // Not emptied between popups: after two closes that both hand over, the second result is at
    // index 1.
    std::vector<std::pair<Filters, Types>> handedOver;
    Platform::Subscription applied;
};

TEST_F(TagFiltersPopupTest, FromTheDefaultTheButtonsAndCountersHideAndOneGenreShowsThem)
{
    TagFiltersPopup& popup = Open({}, {Show});
    EXPECT_TRUE(popup.AreButtonsHidden());
    EXPECT_FALSE(Part(popup, "Buttons").ActiveSelf());
    EXPECT_FALSE(CounterShown(popup, "GenresHeader"));
    EXPECT_FALSE(CounterShown(popup, "TagsHeader"));
    std::vector<std::string> names;
    for (GenreFilterButton* button : popup.GenreButtons())
        names.push_back(button->Tag()->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Action", "Mystery", "Romance"}));
    ASSERT_EQ(popup.ContentToggles().size(), 4u);
    EXPECT_TRUE(ToggleOf(popup, Show)->Toggle()->IsOn());
    EXPECT_FALSE(ToggleOf(popup, Show)->Toggle()->Interactable()) << "the only type on stays on";

    // By name, index 1 is Mystery, which has id 3.
    popup.GenreButtons()[1]->ToggleSelection();
    EXPECT_EQ(popup.SelectedFilters(), (Filters{3}));
    EXPECT_TRUE(CounterShown(popup, "GenresHeader"));
    EXPECT_EQ(CounterText(popup, "GenresHeader"), "filters_selected num=1");
    EXPECT_FALSE(CounterShown(popup, "TagsHeader"));
    EXPECT_TRUE(Part(popup, "Buttons").ActiveSelf());
    // The choice equals the default again, but the edit itself has cleared the flag, so the
    // buttons stay.
    popup.GenreButtons()[1]->ToggleSelection();
    EXPECT_TRUE(Part(popup, "Buttons").ActiveSelf()) << "still shown once anything changed";

    // Switched on the inner toggle, so the change has to travel through the popup's subscription
    // to reach the set.
    ToggleOf(popup, Comic)->Toggle()->SetIsOn(true);
    EXPECT_EQ(popup.SelectedContentTypes(), (Types{Show, Comic}));
    EXPECT_TRUE(ToggleOf(popup, Show)->Toggle()->Interactable());
    Close(popup);
    ASSERT_EQ(handedOver.size(), 1u);
    // The genre went on and off again, so the content types alone make the difference.
    EXPECT_EQ(handedOver[0], (std::pair<Filters, Types>{{}, {Show, Comic}}));
}

TEST_F(TagFiltersPopupTest, TheOtherTagsAreLinksTwoBlanksApartAndATapTogglesItsTag)
{
    TagFiltersPopup& popup = Open({10}, {Show});
    GenericTagsSelector& selector = *popup.TagsSelector();
    // Completed comes before New by name although its id is higher, and only New, id 10, has the
    // selected markup.
    EXPECT_EQ(selector.BuildText(), "<color=#8C8C99><link=\"11\">#Completed</link></color>  "
                                    "<color=#5B45ED><b><link=\"10\">#New</link></b></color>");
    EXPECT_EQ(CounterText(popup, "TagsHeader"), "filters_selected num=1");
    selector.ToggleLink("11");
    EXPECT_EQ(popup.SelectedFilters(), (Filters{10, 11}));
    EXPECT_EQ(CounterText(popup, "TagsHeader"), "filters_selected num=2");
    EXPECT_FALSE(popup.AreButtonsHidden());
    // Each text fails in its own way: no number at all, nothing to parse, and 12 with a character
    // left over.
    for (const char* bad : {"abc", "", "12x"}) {
        selector.ToggleLink(bad);
        EXPECT_TRUE(HasError(std::string("[GenericTagsSelector] Failed to parse int from link: ") + bad));
    }
    EXPECT_EQ(popup.SelectedFilters(), (Filters{10, 11})) << "a bad link changes nothing";
}

TEST_F(TagFiltersPopupTest, ResetFromAChoiceHandsOverShowsOnlyAndAnUnchangedCloseNothing)
{
    // Neither set is the default here, so the buttons are visible from the start.
    TagFiltersPopup& first = Open({2, 10}, {Comic});
    EXPECT_FALSE(first.AreButtonsHidden());
    first.ResetAll();
    EXPECT_TRUE(first.AreButtonsHidden());
    EXPECT_TRUE(ToggleOf(first, Show)->Toggle()->IsOn());
    EXPECT_FALSE(ToggleOf(first, Comic)->Toggle()->IsOn());
    // Index 0 is Action, id 2, which was selected when the popup opened.
    EXPECT_FALSE(first.GenreButtons()[0]->IsSelected());
    Close(first);
    ASSERT_EQ(handedOver.size(), 1u);
    EXPECT_EQ(handedOver[0], (std::pair<Filters, Types>{{}, {Show}}));

    TagFiltersPopup& second = Open({1}, {Show});
    // Index 2 is Romance, id 1: it goes off and on again, so the set is back at {1}.
    second.GenreButtons()[2]->ToggleSelection();
    second.GenreButtons()[2]->ToggleSelection();
    Close(second);
    // The one entry is still that of the first popup; the second close added none.
    EXPECT_EQ(handedOver.size(), 1u) << "back at what it opened with";
}

// The home feed moved the catalogue to Y after a popup had handed over X: picking X again must
// reach the catalogue.
TEST_F(TagFiltersPopupTest, ThePopupHandsOverWhatDiffersFromItsOwnOpeningNotFromAnEarlierPopup)
{
    TagFiltersPopup& first = Open({}, {Show});
    first.GenreButtons()[0]->ToggleSelection(); // X: Action
    Close(first);
    ASSERT_EQ(handedOver.size(), 1u);

    TagFiltersPopup& second = Open({3}, {Show}); // Y: Mystery, set by a genre card
    // Mystery goes off here and Action comes on next, so {3} becomes {2}. That equals what the
    // first popup handed over but differs from this one's opening, so it has to be handed over
    // again.
    second.GenreButtons()[1]->ToggleSelection();
    second.GenreButtons()[0]->ToggleSelection();
    Close(second);
    ASSERT_EQ(handedOver.size(), 2u);
    EXPECT_EQ(handedOver[1].first, (Filters{2}));
}

TEST_F(TagFiltersPopupTest, ATagsRefreshDropsMissingIdsAndALanguageChangeClosesAtOnce)
{
    TagFiltersPopup& popup = Open({3, 11}, {Show});
    tags.erase(tags.begin() + 2); // Mystery
    // The popup drops id 3 from its choice and builds its genre buttons anew, which leaves Action
    // and Romance.
    tagsUpdated.Invoke();
    EXPECT_EQ(popup.SelectedFilters(), (Filters{11}));
    EXPECT_EQ(popup.GenreButtons().size(), 2u);
    EXPECT_FALSE(CounterShown(popup, "GenresHeader"));

    // The popup ignores which language is passed; the change alone closes it.
    texts.OnLanguageChanged().Invoke("ru");
    Settle();
    EXPECT_EQ(stack.screens.FindScreen<TagFiltersPopup>(), nullptr);
    // Nobody touched a control, yet the choice differs: the popup opened with {3, 11} and the
    // refresh left {11}.
    ASSERT_EQ(handedOver.size(), 1u) << "the usual close";
    EXPECT_EQ(handedOver[0].first, (Filters{11}));
}

} // namespace
} // namespace Orvane::Discovery
