/*
 * Tests the search view built from its real template, with a client whose replies the tests
 * supply. The fixture creates the view, finds its components and offers helpers that type, submit
 * and answer the two requests, for search results and for the most-searched block. The plain tests
 * check query cutting and matching without a view. The others act on the field or its buttons, let
 * the loop settle and then look at the calls sent and the nodes left active.
 */
#include "src/discovery/toons/search/SearchScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/TouchScreenKeyboard.h"
#include "src/discovery/toons/ToonsFixture_testsupport.h"
#include "src/discovery/toons/ToonsTabTemplates.h"
#include "src/discovery/toons/search/MostSearchedBlock.h"
#include "src/discovery/toons/search/MultiSelectInputField.h"
#include "src/discovery/toons/search/SearchHelper.h"
#include "src/discovery/toons/search/SearchInputField.h"
#include "src/ui/helpers/TextButton.h"

namespace Orvane::Discovery {
namespace {

constexpr std::string_view ViewPath = "Tests/SearchView";

// The argument is pasted in as raw JSON, so callers pass a whole array such as ["harbor"]. The
// reply also carries one toon.
std::string Blocks(const std::string& queries)
{
    return R"({"data":{"search":[{"id":1,"type":"search","slug":"search","title":"Most searched","data":{"toons":[{"id":5,"type":"comic","title":"Wild Storm"}],"search_queries":)" +
           queries + "}}]}}";
}

class SearchTest : public Testing::ToonsFixture {
protected:
    // Settling at the end lets the start-up work run, so a blocks request is already waiting when
    // a test first calls AnswerBlocks.
    SearchTest()
    {
        Platform::TemplateRegistry::Shared().Register(std::string(ViewPath), [](Platform::Node& root) {
            root.SetName("Search");
            root.Transform().FillParent();
            ToonsTabTemplates::BuildSearchView(root);
        });
        root = &Platform::TemplateRegistry::Shared().Instantiate(ViewPath, &stack.layers.Screens(), true,
                                                                 &stack.container);
        screen = root->GetComponentInChildren<SearchScreen>();
        field = root->GetComponentInChildren<SearchInputField>();
        helper = root->GetComponentInChildren<SearchHelper>();
        block = root->GetComponentInChildren<MostSearchedBlock>();
        Settle();
    }
    // Runs before the base fixture's members are destroyed, so the view goes while the stack it
    // was built on still exists.
    ~SearchTest() override { root->Destroy(); }

    MultiSelectInputField& Input() const { return *field->InputField(); }
    // Typing into the focused field, as the keyboard does.
    void Type(const std::string& text)
    {
        // Focus comes first because the field's change handler ignores text set while it is not
        // focused.
        Input().ActivateInputField();
        Input().SetText(text);
        Settle();
    }
    void Submit(const std::string& text)
    {
        Type(text);
        Input().OnKeyDown(Platform::EditKey::Enter);
        Settle();
    }
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> shown;
        // Looks at each row's own flag, so a row can be listed even when the panel above it is
        // hidden.
        for (auto* element : root->GetComponentsInChildren<SearchHelperElement>())
            if (element->GetNode().ActiveSelf())
                shown.push_back(element->Text());
        return shown;
    }
    void AnswerSearch(int count, int total)
    {
        client.Answer(CallsTo("/v2/toons/search").back(), 200, Testing::ToonsPage(count, total));
        // The request asks for parsing on a separate thread, so the total is awaited rather than
        // read straight after the answer.
        ASSERT_TRUE(RunUntil([&] { return screen->Controller()->MultipageRequest()->Total() == total; }));
        Settle();
    }
    void AnswerBlocks(const std::string& body)
    {
        // Waiting on the number of responses, not on the content, lets this helper serve for bad
        // replies too, which leave the buttons unchanged.
        const int before = block->ResponseCount();
        client.Answer(CallsTo("/v1/blocks").back(), 200, body);
        ASSERT_TRUE(RunUntil([&] { return block->ResponseCount() > before; }));
        Settle();
    }
    std::vector<std::string> Trending() const
    {
        std::vector<std::string> texts;
        for (auto* button : root->GetComponentsInChildren<UI::TextButton>())
            if (!button->GetNode().IsDestroyed())
                texts.push_back(button->TextComponent()->GetText());
        return texts;
    }

    Platform::Node* root = nullptr;
    SearchScreen* screen = nullptr;
    SearchInputField* field = nullptr;
    SearchHelper* helper = nullptr;
    MostSearchedBlock* block = nullptr;
};

TEST(SearchQueryTest, AQueryIsCutToTwoHundredFiftyFiveUnitsNeverInsideAPair)
{
    const std::string emoji = "\xF0\x9F\x98\x80"; // two UTF-16 units
    std::string emojis;
    for (int i = 0; i < 150; ++i)
        emojis += emoji;
    std::string cyrillic;
    for (int i = 0; i < 60; ++i)
        cyrillic += "\xD1\x8F"; // one unit each
    // The 150 emoji make 300 units: 127 of them take 254, and the one unit left cannot hold a
    // pair. A leading "a" fills that unit, so 1 + 254 is exactly 255. After 200 letters there is
    // room for 55 Cyrillic ones, which are two bytes but one unit each.
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {std::string(300, 'a'), std::string(255, 'a')},
        {std::string(255, 'b'), std::string(255, 'b')},
        {emojis, emojis.substr(0, 127 * emoji.size())},
        {"a" + emojis, "a" + emojis.substr(0, 127 * emoji.size())},
        {std::string(254, 'c') + emoji, std::string(254, 'c')},
        {std::string(200, 'd') + cyrillic, std::string(200, 'd') + cyrillic.substr(0, std::size_t{55} * 2)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SearchInputField::CutQuery(c.text), c.expected) << c.text.size();
}

TEST(SearchQueryTest, SuggestionsMatchInAnyCaseInTheListsOrder)
{
    const auto& database = SearchHelper::HelperDatabase();
    // Six titles and thirteen words make 19, so index 6 is the first of the words.
    ASSERT_EQ(database.size(), 19u);
    EXPECT_EQ(database[6], "vampires");
    EXPECT_EQ(SearchHelper::Matches(database, "MAG"), std::vector<std::string>{"magic"});
    EXPECT_EQ(SearchHelper::Matches(database, "paper"), (std::vector<std::string>{"Paper Oath", "Paper Moon"}));
    EXPECT_TRUE(SearchHelper::Matches(database, "zzz").empty());
}

TEST_F(SearchTest, ASubmitSearchesTheCutQueryAndAnEmptyOneSendsNothing)
{
    // Neither Enter in an empty field nor a direct request with empty text may reach the client.
    Input().OnKeyDown(Platform::EditKey::Enter);
    field->RequestSearch("");
    Settle();
    EXPECT_TRUE(CallsTo("/v2/toons/search").empty());
    EXPECT_TRUE(screen->IsMostSearchedShown());
    EXPECT_FALSE(screen->IsResultsShown());

    // The 300 letters must arrive in the address as 255.
    field->RequestSearch(std::string(300, 'q'));
    Settle();
    ASSERT_EQ(CallsTo("/v2/toons/search").size(), 1u);
    EXPECT_EQ(LastUrl("/v2/toons/search"),
              "/v2/toons/search?searchQuery=" + std::string(255, 'q') + "&include=media,tags&page=1");
    EXPECT_EQ(Header(CallsTo("/v2/toons/search")[0], "X-Locale"), "en");
    // While the answer is pending, the list and the no-results container are both active and the
    // count is hidden.
    EXPECT_TRUE(screen->IsResultsShown()) << "searching";
    EXPECT_TRUE(screen->IsNothingFoundShown());
    EXPECT_FALSE(screen->IsMostSearchedShown());
    EXPECT_FALSE(screen->IsCountShown());
    AnswerSearch(5, 5);
    EXPECT_FALSE(screen->IsNothingFoundShown());
    EXPECT_FALSE(screen->IsMostSearchedShown());
    EXPECT_TRUE(screen->IsCountShown());

    // A second search over existing results: its total of 0 must bring the block back and remove
    // the number 5.
    Submit("nothing");
    AnswerSearch(0, 0);
    EXPECT_TRUE(screen->IsNothingFoundShown());
    EXPECT_TRUE(screen->IsMostSearchedShown());
    EXPECT_FALSE(screen->IsCountShown());

    // Typing opens the keyboard and takes focus, which gives the clearing below something to undo.
    Type("again");
    EXPECT_TRUE(Platform::TouchScreenKeyboard::Visible());
    field->ClearAndReset();
    Settle();
    EXPECT_FALSE(Platform::TouchScreenKeyboard::Visible());
    EXPECT_EQ(Input().GetText(), "");
    EXPECT_FALSE(Input().IsFocused());
    EXPECT_FALSE(screen->IsResultsShown());
    EXPECT_TRUE(screen->IsMostSearchedShown());
    EXPECT_FALSE(screen->IsNothingFoundShown());
}

TEST_F(SearchTest, TypingShowsAsManyMatchesAsRowsAndABlankHidesThePanelAtOnce)
{
    Type("MAG");
    EXPECT_EQ(Shown(), std::vector<std::string>{"magic"});
    // Either condition will do, because the panel may still be at zero alpha when its fade-in has
    // just begun.
    EXPECT_TRUE(helper->IsShown() || root->Find("SearchView/Suggestions/Rows")->ActiveSelf());
    // More entries contain "a" than there are rows, so just the first three show: Paper Oath,
    // Paper Moon and Ashen Orchard.
    Type("a");
    const auto matches = SearchHelper::Matches(SearchHelper::HelperDatabase(), "a");
    ASSERT_GT(matches.size(), 3u);
    EXPECT_EQ(Shown(), (std::vector<std::string>(matches.begin(), matches.begin() + 3)));
    // A blank skips the fade and switches the container off directly, so the clock need not be
    // moved on before the check.
    Type(" ");
    EXPECT_FALSE(root->Find("SearchView/Suggestions/Rows")->ActiveSelf()) << "at once";
    EXPECT_TRUE(CallsTo("/v2/toons/search").empty()) << "typing searches nothing";
}

TEST_F(SearchTest, ASuggestionOrTrendingQuerySearchesEndsEditingAndClosesThePanel)
{
    Type("wed");
    ASSERT_EQ(Shown(), std::vector<std::string>{"wedding"});
    // The click is raised directly on the button, so this covers the row's handler and not the
    // raycast for companion nodes.
    root->Find("SearchView/Suggestions/Rows/Suggestion0")->GetComponent<Platform::Button>()->onClick.Invoke();
    Settle();
    EXPECT_EQ(Input().GetText(), "wedding");
    EXPECT_FALSE(Input().IsFocused());
    EXPECT_NE(LastUrl("/v2/toons/search").find("searchQuery=wedding&"), std::string::npos);
    // The panel closes with a fade and is switched off when that completes; a second is well past
    // the default 0.2 s.
    stack.loop.Advance(1000);
    Settle();
    EXPECT_FALSE(root->Find("SearchView/Suggestions/Rows")->ActiveSelf());

    field->ClearAndReset();
    // The empty entry in the middle gets no button, so the child at index 1 below is "crown".
    AnswerBlocks(Blocks(R"(["harbor","","crown"])"));
    EXPECT_EQ(Trending(), (std::vector<std::string>{"harbor", "crown"}));
    EXPECT_TRUE(root->Find("SearchView/MostSearchedScroll/Content/Trending")->ActiveSelf());
    EXPECT_EQ(LastUrl("/v1/blocks"), "/v1/blocks?slugs=search");
    ASSERT_NE(block->Toons(), nullptr);
    EXPECT_EQ(block->Toons()->size(), 1u);
    root->Find("SearchView/MostSearchedScroll/Content/Trending")
        ->Children()[1]
        ->GetComponent<Platform::Button>()
        ->onClick.Invoke();
    Settle();
    EXPECT_EQ(Input().GetText(), "crown");
    EXPECT_NE(LastUrl("/v2/toons/search").find("searchQuery=crown&"), std::string::npos);
}

TEST_F(SearchTest, AnEmptyQueryListDropsTheOldButtonsAndBadRepliesKeepThem)
{
    AnswerBlocks(Blocks(R"(["harbor"])"));
    ASSERT_EQ(Trending(), std::vector<std::string>{"harbor"});
    // A language change requests the block again, which gives the next AnswerBlocks a new call to
    // answer.
    texts.OnLanguageChanged().Invoke("ru"); // sends again
    // An empty list is a valid reply: it removes the old buttons but leaves their container
    // active.
    AnswerBlocks(Blocks("[]"));
    EXPECT_TRUE(Trending().empty());
    EXPECT_TRUE(root->Find("SearchView/MostSearchedScroll/Content/Trending")->ActiveSelf());

    texts.OnLanguageChanged().Invoke("en");
    AnswerBlocks(Blocks(R"(["storm"])"));
    // One reply parses but holds no block, the other is not JSON. Both count as responses and
    // clear the toons, yet the "storm" button stays.
    for (const char* bad : {R"({"data":{"search":[]}})", "not json"}) {
        texts.OnLanguageChanged().Invoke("en");
        AnswerBlocks(bad);
        EXPECT_EQ(Trending(), std::vector<std::string>{"storm"}) << bad;
        EXPECT_EQ(block->Toons(), nullptr) << bad;
    }
    field->RequestSearch("x");
    // Answered by hand because AnswerSearch waits for a total, which this malformed page does not
    // supply.
    client.Answer(CallsTo("/v2/toons/search").back(), 200, R"({"data":5})");
    Settle(10);
    EXPECT_TRUE(screen->IsResultsShown()) << "a bad page leaves the view searching";
}

TEST_F(SearchTest, TheIconFadesToTheTypingColourInATenthOfASecond)
{
    Platform::Image& icon = *root->Find("SearchView/FieldRow/Field/Icon")->GetComponent<Platform::Image>();
    // Lets the fade started on enabling finish, so that the idle colour is read at rest.
    stack.loop.Advance(200);
    Settle();
    const Platform::Color idle = icon.GetColor();
    Input().ActivateInputField();
    // Half of the 0.1 s fade, so the colour must have left idle; the 60 ms added below bring it to
    // 110 ms, just past the end.
    stack.loop.Advance(50);
    Settle(1);
    EXPECT_NE(icon.GetColor(), idle) << "on its way";
    stack.loop.Advance(60);
    Settle(1);
    const Platform::Color active = icon.GetColor();
    // If the fade were still running, the colour would change during this extra time and the
    // comparison would fail.
    stack.loop.Advance(200);
    Settle(1);
    EXPECT_EQ(icon.GetColor(), active) << "there after 0.1 s";
    EXPECT_TRUE(root->Find("SearchView/FieldRow/Field/Border")->ActiveSelf());
    // The field is still empty here: being selected is enough to show the cancel button, while the
    // idle look needs text for it.
    EXPECT_TRUE(root->Find("SearchView/FieldRow/Field/Cancel")->ActiveSelf());
}

} // namespace
} // namespace Orvane::Discovery
