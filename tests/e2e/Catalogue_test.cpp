/*
 * Walks the catalogue tab through its views in one long test, comparing a picture at each stop:
 * the shows, the grid, the filters popup before and after a choice, and the search when idle,
 * suggesting, finding and finding nothing. The steps build on each other, so their order matters.
 * A step changes the view, waits where needed for a total or a state of the new view, lets the
 * covers load and then takes the picture.
 */
#include "tests/e2e/E2eTest_testsupport.h"

#include "platform/ui/RecyclingScroller.h"
#include "src/discovery/MainScreen.h"
#include "src/discovery/toons/GenericTagsSelector.h"
#include "src/discovery/toons/GenreFilterButton.h"
#include "src/discovery/toons/TagFiltersPopup.h"
#include "src/discovery/toons/ToonsTab.h"
#include "src/discovery/toons/search/MostSearchedBlock.h"
#include "src/discovery/toons/search/MultiSelectInputField.h"
#include "src/discovery/toons/search/SearchInputField.h"
#include "src/discovery/toons/search/SearchScreen.h"
#include "src/screens/ScreenManager.h"
#include "src/screens/tabs/TabSelector.h"
#include "src/ui/LoadableImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orvane::E2e {
namespace {

using Discovery::MainScreen;
using Discovery::ToonsTab;

// The catalogue of the development back end at a small phone's size, pictured view by view.
class CataloguePictureTest : public PictureE2eTest {
protected:
    void SetUp() override
    {
        StartSmallPhone();
        // A fatal failure in SetUp keeps the test body from running, so the body can use the
        // managers and Main() without checking them.
        ASSERT_NE(run->Managers(), nullptr);
        // The tab bar picks its first tab when it starts: only then is a choice of tab kept.
        ASSERT_TRUE(run->WaitUntil([&] { return Main() != nullptr && Main()->Selector()->IsInitialized(); }));
    }

    ScreenManager& Screens() { return run->Managers()->Resolve<ScreenManager>(); }
    // Null while another screen is on top.
    MainScreen* Main() { return dynamic_cast<MainScreen*>(Screens().GetTopScreen()); }
    ToonsTab& Tab()
    {
        // Looked up among the open screens rather than taken from the top, so it does not need the
        // main screen to be on top as Main() does.
        return *dynamic_cast<ToonsTab*>(run->Managers()->Resolve<ScreenManager>().FindScreen<MainScreen>()->ToonsTab());
    }
    Platform::Node& Panel() { return Tab().GetNode(); }
    // -1 stands for no request made yet, so a list that was never asked for cannot be taken for an
    // empty one. The const_cast is there because Tab() is not const; nothing is changed through
    // it.
    int Total() const
    {
        auto* controller = const_cast<CataloguePictureTest*>(this)->Tab().Controller();
        return controller && controller->MultipageRequest() ? controller->MultipageRequest()->Total() : -1;
    }
    // Hidden images and images without an address are skipped: the wait could otherwise hang on
    // covers that are not going to be loaded.
    bool CoversLoaded(Platform::Node& root)
    {
        for (auto* image : root.GetComponentsInChildren<UI::LoadableImage>())
            if (image->GetNode().ActiveInHierarchy() && !image->Url().empty() && !image->IsLoaded())
                return false;
        return true;
    }
    // ASSERT returns from this helper alone: when the covers fail to load, the failure is
    // recorded, the picture is not taken and the calling test goes on.
    void ExpectPicture(Platform::Node& root, const std::string& label)
    {
        // Cells made in the first frames ask for their covers then.
        run->Settle();
        ASSERT_TRUE(run->WaitUntil([&] { return CoversLoaded(root); }));
        Picture(label);
    }
    std::vector<std::string> Queries(const std::string& path) const
    {
        std::vector<std::string> queries;
        for (const auto& request : backEnd.RequestsTo("GET", path))
            queries.push_back(request["query"].get<std::string>());
        return queries;
    }
};

TEST_F(CataloguePictureTest, TheViewsThePopupAndSearch)
{
    Main()->SelectTab(MainScreen::Tab::Toons, false);
    ASSERT_TRUE(run->WaitUntil([&] { return Total() == 6; })) << "the six shows";
    const std::vector<std::string> asked = Queries("/api/v2/toons/toons");
    ASSERT_FALSE(asked.empty());
    EXPECT_NE(asked.back().find("filter[type]=show&include=media,episodes,tags&sort=title"), std::string::npos)
        << asked.back();
    ExpectPicture(Main()->GetNode(), "CatalogueFullScreenPicture");

    Tab().SetFilters({}, Protocol::ToonTypeFlags::All);
    Tab().SetSelectedTab(ToonsTab::Tab::Grid);
    // The total moving from 6 to 32 shows that the unfiltered list has replaced the shows.
    ASSERT_TRUE(run->WaitUntil([&] { return Total() == 32; }));
    ExpectPicture(Main()->GetNode(), "CatalogueGridPicture");

    Tab().SetFilters({}, Protocol::ToonTypeFlags::Show);
    Tab().OpenFiltersPopup();
    auto* popup = Screens().FindScreen<Discovery::TagFiltersPopup>();
    ASSERT_NE(popup, nullptr);
    ExpectPicture(popup->GetNode(), "CatalogueFiltersDefaultPicture");
    // One genre and one tag are the two filters awaited after the popup has closed.
    popup->GenreButtons()[0]->ToggleSelection();
    popup->TagsSelector()->ToggleLink("12");
    ExpectPicture(popup->GetNode(), "CatalogueFiltersChosenPicture");
    popup->CloseScreen(true);
    ASSERT_TRUE(run->WaitUntil([&] { return Tab().GetFilters().size() == 2; }));

    Tab().SetSelectedTab(ToonsTab::Tab::Search);
    auto* block = Panel().GetComponentInChildren<Discovery::MostSearchedBlock>();
    ASSERT_NE(block, nullptr);
    ASSERT_TRUE(run->WaitUntil([&] { return block->SearchQueries().has_value(); })) << "the search block";
    ExpectPicture(Main()->GetNode(), "CatalogueSearchIdlePicture");

    auto* field = Panel().GetComponentInChildren<Discovery::SearchInputField>();
    Discovery::MultiSelectInputField& input = *field->InputField();
    input.ActivateInputField();
    input.OnTextInput("pa");
    ExpectPicture(Main()->GetNode(), "CatalogueSearchSuggestionsPicture");

    input.OnKeyDown(Platform::EditKey::Enter);
    auto* search = Panel().GetComponentInChildren<Discovery::SearchScreen>();
    // The same reading as Total(), for the search's own controller: -1 until a request exists.
    const auto total = [&] {
        auto* controller = search->Controller();
        return controller && controller->MultipageRequest() ? controller->MultipageRequest()->Total() : -1;
    };
    ASSERT_TRUE(run->WaitUntil([&] { return total() > 0; }));
    EXPECT_TRUE(search->IsCountShown());
    ExpectPicture(Main()->GetNode(), "CatalogueSearchResultsPicture");

    field->OverrideInputAndSearch("zzzz");
    ASSERT_TRUE(run->WaitUntil([&] { return total() == 0; }));
    EXPECT_TRUE(search->IsNothingFoundShown());
    EXPECT_TRUE(search->IsMostSearchedShown());
    ExpectPicture(Main()->GetNode(), "CatalogueSearchNothingFoundPicture");
    const std::vector<std::string> searched = Queries("/api/v2/toons/search");
    // One search for pa and one for zzzz: the typing that brought up suggestions sent nothing to
    // this path.
    ASSERT_EQ(searched.size(), 2u);
    EXPECT_NE(searched[0].find("searchQuery=pa&include=media,tags&page=1"), std::string::npos) << searched[0];
}

} // namespace
} // namespace Orvane::E2e
