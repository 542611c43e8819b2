/*
 * Checks how far beyond the screen the reader's list prepares its cells: a comic loads slices that
 * have not scrolled in yet, while a novel prepares nothing ahead. Each test signs in, opens a
 * title's first episode through the fixture, and reads the look-ahead distances from the list. The
 * comic test also compares the addresses of cells below the screen with the back end's request
 * log.
 */
#include "tests/e2e/E2eTest_testsupport.h"

#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/RecyclingScroller.h"
#include "src/reader/IReadPageScreenManager.h"
#include "src/reader/cells/ReadPageSlice.h"
#include "src/reader/screen/ReadPageScreen.h"
#include "src/reader/screen/ReadPageScreenManager.h"

#include <gtest/gtest.h>

namespace Orvane::E2e {
namespace {

using nlohmann::json;

// The request-log path of a content address.
std::string PathOf(const std::string& url)
{
    const std::size_t scheme = url.find("://");
    const std::size_t path = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    return path == std::string::npos ? "/" : url.substr(path);
}

class ReaderLookAheadTest : public E2eTest {
protected:
    bool Open(int toonId)
    {
        const json title = backEnd.GetJson("/api/v2/toons/toons/" + std::to_string(toonId) + "?include=episodes",
                                           *run->Auth().Token())["data"];
        // Kept in the fixture so that a test can assert which kind of title it really opened.
        type = title.at("type").get<std::string>();
        run->Managers()->Resolve<Reader::IReadPageScreenManager>().OpenOrUpdateAsync(
            toonId, title.at("episodes").at(0).at("id").get<int>(), false);
        return run->WaitUntil([&] { return Reader().Screen() && !Reader().IsLoading(); });
    }
    Reader::ReadPageScreenManager& Reader() { return run->Managers()->Resolve<Reader::ReadPageScreenManager>(); }

    std::string type;
};

TEST_F(ReaderLookAheadTest, AComicsSlicesBelowTheScreenAreRequestedBeforeTheyScrollIn)
{
    StartSignedIn();
    ASSERT_TRUE(Open(1));
    ASSERT_EQ(type, "comic");
    Reader::ReadPageScreen& screen = *Reader().Screen();
    Platform::RecyclingScroller& list = *screen.Scroller();
    const float width = screen.GetNode().Transform().GetRect().width;
    EXPECT_FLOAT_EQ(list.LookAheadBefore(), 2 * width);
    EXPECT_FLOAT_EQ(list.LookAheadAfter(), 4 * width);

    // Nothing has scrolled: the slices wholly below the screen are there only to load early.
    const Platform::Rect visible = screen.GetNode().Transform().GetWorldRect();
    std::vector<std::string> below;
    for (auto* cell : list.ActiveCellViews())
        if (auto* slice = dynamic_cast<Reader::ReadPageSlice*>(cell)) {
            const Platform::Rect rect = slice->GetNode().Transform().GetWorldRect();
            // World y grows upwards, so y + height is the cell's top edge. With the screen's
            // bottom at 0, a slice at y -300 with height 300 just touches it and counts as below.
            if (rect.y + rect.height <= visible.y && !slice->Url().empty())
                below.push_back(PathOf(slice->Url()));
        }
    ASSERT_FALSE(below.empty()) << "no slice cell waits below the screen";
    // The paths were gathered beforehand, so the wait passes only once each of them has been
    // requested, in whatever order. The final check on the scroll position shows that no scrolling
    // caused the requests.
    ASSERT_TRUE(run->WaitUntil([&] {
        for (const std::string& path : below)
            if (backEnd.RequestsTo("GET", path).empty())
                return false;
        return true;
    })) << below.front();
    EXPECT_EQ(list.NormalizedScrollPosition(), 0.0f) << "still at the top";
}

TEST_F(ReaderLookAheadTest, ANovelLooksNothingAhead)
{
    StartSignedIn();
    int novel = 0;
    const json titles = backEnd.GetJson("/api/v2/toons/toons?per_page=50", *run->Auth().Token())["data"];
    // The catalogue decides which id is a novel, so the first one on the page is taken; 0 means
    // that none was found.
    for (const json& title : titles)
        if (title.at("type") == "novel") {
            novel = title.at("id").get<int>();
            break;
        }
    ASSERT_NE(novel, 0);
    ASSERT_TRUE(Open(novel));
    EXPECT_EQ(Reader().Screen()->Scroller()->LookAheadBefore(), 0.0f);
    EXPECT_EQ(Reader().Screen()->Scroller()->LookAheadAfter(), 0.0f);
}

} // namespace
} // namespace Orvane::E2e
