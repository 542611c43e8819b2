/*
 * Checks the screen history against a real screen stack: reuse of a page, refusal when nothing
 * lies below it, ordinary screens, and removal by number. Tests open screens through the fixture,
 * bring one to the top again, and compare both the history and the stack, since the two may differ
 * in length.
 */
#include "src/screens/ScreenManagerHelper.h"

#include "src/screens/ScreenStackFixture_testsupport.h"

#include <gtest/gtest.h>

namespace Orvane::Testing {
namespace {

// The type name has to equal an entry in IsSingleScreenType, otherwise bringing the page up again
// would move its entry instead of adding one.
class ComicPageScreen : public Recording<BaseScreen> {
public:
    static constexpr std::string_view ScreenType = "ComicPageScreen";
};
class ReadPageScreen : public Recording<BaseScreen> {
public:
    static constexpr std::string_view ScreenType = "ReadPageScreen";
};

class ScreenHistoryTest : public ::testing::Test, public ScreenStackFixture {
protected:
    ScreenHistoryTest()
    {
        Template<ComicPageScreen>("Screens/ComicPageScreen");
        Template<ReadPageScreen>("Screens/ReadPageScreen");
    }
    // Constructing the helper subscribes to nothing, so a test decides which screens exist before
    // Initialize.
    ScreenManagerHelper history{screens};
};

TEST_F(ScreenHistoryTest, AReusedPageReturnsDirectlyAboveTheScreenItWasOpenedFrom)
{
    TestMainScreen& main = Open<TestMainScreen>("main");
    history.Initialize();
    ComicPageScreen& page = Open<ComicPageScreen>("page");
    ReadPageScreen& reader = Open<ReadPageScreen>("reader");
    // The reader opens the same page again: the live one is reused.
    screens.BringScreenToTop(page);
    EXPECT_EQ(history.History(), (std::vector<BaseScreen*>{&main, &page, &reader, &page}));
    // Drops the last page entry, finds main below the remaining one at stack index 0, and sets the
    // page to index 1.
    history.MoveScreenToPreviousStackPosition(page);
    EXPECT_EQ(screens.Screens(), (std::vector<BaseScreen*>{&main, &page, &reader}));
    EXPECT_EQ(history.History(), (std::vector<BaseScreen*>{&main, &page, &reader}));
    EXPECT_TRUE(reader.HasFocus());
    EXPECT_TRUE(errors.empty());

    reader.CloseScreen();
    EXPECT_EQ(history.History(), (std::vector<BaseScreen*>{&main, &page}));
}

// After the newest page entry is dropped the history is page, reader, with nothing below the page
// to return to.
TEST_F(ScreenHistoryTest, WithoutAnEarlierScreenTheReuseIsRefusedAndLogged)
{
    ComicPageScreen& page = Open<ComicPageScreen>("page");
    history.Initialize();
    Open<ReadPageScreen>("reader");
    screens.BringScreenToTop(page);
    const std::vector<BaseScreen*> before = screens.Screens();
    history.MoveScreenToPreviousStackPosition(page);
    EXPECT_EQ(screens.Screens(), before);
    EXPECT_EQ(errors,
              std::vector<std::string>{
                  "[ScreenManagerHelper] Unable to reuse instance screen, previous screen is unexpectedly null"});
}

TEST_F(ScreenHistoryTest, OtherScreensKeepOneEntryAndAreNotMoved)
{
    ShopScreen& shop = Open<ShopScreen>("shop");
    history.Initialize();
    ProfileScreen& profile = Open<ProfileScreen>("profile");
    screens.BringScreenToTop(shop);
    // The shop's first entry was removed when it came up again, so it appears once, at the end.
    EXPECT_EQ(history.History(), (std::vector<BaseScreen*>{&profile, &shop}));
    history.MoveScreenToPreviousStackPosition(shop);
    EXPECT_EQ(screens.Screens(), (std::vector<BaseScreen*>{&profile, &shop}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(ScreenHistoryTest, InvalidatingNumbersTheEntriesOfOneTypeOldestFirst)
{
    Open<TestMainScreen>("main");
    history.Initialize();
    ComicPageScreen& page = Open<ComicPageScreen>("page");
    ReadPageScreen& reader = Open<ReadPageScreen>("reader");
    screens.BringScreenToTop(page);
    screens.BringScreenToTop(reader);
    // The page entries sit at positions 1, 3 and 5; numbers 3 and 1 erase positions 5 and 1, in
    // that order.
    screens.BringScreenToTop(page);
    // History: main, page(1), reader, page(2), reader, page(3).
    history.InvalidateScreensWithIndices<ComicPageScreen>({1, 3});
    const auto& entries = history.History();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[1], &reader);
    EXPECT_EQ(entries[2], &page);
    EXPECT_EQ(entries[3], &reader);
}

} // namespace
} // namespace Orvane::Testing
