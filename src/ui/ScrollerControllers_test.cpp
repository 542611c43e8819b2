/*
 * Runs the list controllers against a real scroller in a 1080 x 1920 scene and checks cell order,
 * row sizes, card reuse, injection and paged loading. The fixture registers small templates and
 * lays the view out before a test builds its controller, since the number of cards per row depends
 * on the measured width. Cards record what they are given, so a test can tell a refilled card from
 * an untouched one. Paged tests use a fake client whose answers arrive only when the test sends
 * them, which lets placeholders be observed first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/di/Container.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Screen.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/ScrollRect.h"
#include "src/backend/records/PaginatedResponse.h"
#include "src/backend/records/TagResource.h"
#include "src/backend/requests/FakeGameClient_testsupport.h"
#include "src/backend/requests/IPaginationRequest.h"
#include "src/core/logging/ErrorLines_testsupport.h"
#include "src/ui/DataListScrollerController.h"
#include "src/ui/MultipageRequestScrollerController.h"
#include "src/ui/ScrollerTopPaddingSetter.h"

namespace Orvane::UI {
namespace {

using Platform::Node;
using Platform::RecyclingScroller;
using Platform::TemplateRegistry;
using Type = ScrollerControllerCellType;

// Counts the injections it receives.
class Injected : public Platform::Component {
public:
    int injections = 0;
    void Inject(Platform::Container&) override { ++injections; }
};

// Keeps the pointers themselves, so a test can check that a card got the element of one particular
// list and not an equal value from another.
class IntCard : public ScrollerDataView<int> {
public:
    std::vector<const int*> shown;
    void SetDataOrNull(const int* data) override { shown.push_back(data); }
};

class TagCard : public ScrollerDataView<Protocol::TagResource> {
public:
    std::vector<int> shownIds; // -1 for a placeholder
    void SetDataOrNull(const Protocol::TagResource* data) override { shownIds.push_back(data ? data->id : -1); }
};

// The preferred height set here is what the controller finds when it measures the template, so it
// becomes the cell's size in the scroller.
void Cell(Node& root, float height)
{
    root.AddComponent<Platform::RecyclingScrollerCellView>();
    root.AddComponent<Injected>();
    root.AddComponent<Platform::LayoutElement>().SetPreferredHeight(height);
}

// A 1080 x 1920 list; rows of cards from the templates below.
struct ControllerTest : ::testing::Test {
    ControllerTest()
    {
        // The registry is shared by the whole process, so the destructor takes these paths out
        // again.
        auto& registry = TemplateRegistry::Shared();
        registry.Register("Tests/Row", [](Node& root) {
            root.AddComponent<ScrollerDataViewsContainer>();
            root.AddComponent<Injected>();
        });
        registry.Register("Tests/IntCard", [](Node& root) { root.AddComponent<IntCard>(); });
        registry.Register("Tests/TagCard", [](Node& root) { root.AddComponent<TagCard>(); });
        registry.Register("Tests/Header", [](Node& root) { Cell(root, 120); });
        registry.Register("Tests/Tail", [](Node& root) { Cell(root, 60); });
        registry.Register("Tests/Empty", [](Node& root) { Cell(root, 300); });
        registry.Register("Tests/NoData", [](Node& root) { Cell(root, 200); });
        Platform::Screen::SetSize(1080, 1920);
        canvas.AddComponent<Platform::Canvas>();
        Node& view = canvas.CreateChild("List");
        // Stretched anchors with no size delta make the list fill the canvas.
        view.Transform().SetAnchorMin({0, 0});
        view.Transform().SetAnchorMax({1, 1});
        view.Transform().SetSizeDelta({0, 0});
        view.AddComponent<Platform::ScrollRect>();
        scroller = &view.AddComponent<RecyclingScroller>();
        // Wakes and lays out the scroller. Without this frame a controller would count one card
        // per row.
        loop.RunFrames(1);
        settings.dataViewTemplate = "Tests/IntCard";
        settings.containerTemplate = "Tests/Row";
        settings.baseSize = {320, 450};
        settings.spacing = 16;
        // Left, right, top, bottom: 64 across the list and 20 along it for each row.
        settings.containerPadding = {32, 32, 10, 10};
        settings.cellViewTemplatesStart = {"Tests/Header"};
        settings.cellViewTemplatesEnd = {"Tests/Tail"};
        settings.cellViewTemplatesLoadedDataHasZeroElements = {"Tests/Empty"};
        settings.cellViewTemplatesNoDataToLoad = {"Tests/NoData"};
        container.Build();
    }
    ~ControllerTest() override
    {
        // The destructor body runs before the members are destroyed, so the templates go while the
        // scene still stands.
        for (const char* path : {"Tests/Row", "Tests/IntCard", "Tests/TagCard", "Tests/Header", "Tests/Tail",
                                 "Tests/Empty", "Tests/NoData"})
            TemplateRegistry::Shared().Unregister(path);
        Platform::Screen::Reset();
    }

    // The count comes from the scroller, so it reflects the last reload, while the types come from
    // the controller's present state.
    std::vector<Type> CellTypes(ScrollerControllerBase& controller)
    {
        std::vector<Type> types;
        types.reserve(static_cast<std::size_t>(scroller->NumberOfCells()));
        for (int i = 0; i < scroller->NumberOfCells(); ++i)
            types.push_back(controller.GetCellType(i).first);
        return types;
    }

    // Takes a cell index that includes the header, so Row(1) is the first data row. It throws
    // because a fatal gtest assertion cannot be used in a function that returns a value.
    ScrollerDataViewsContainer& Row(int cellIndex)
    {
        auto* row = dynamic_cast<ScrollerDataViewsContainer*>(scroller->GetCellViewAtDataIndex(cellIndex));
        if (row == nullptr)
            throw std::runtime_error("no row at " + std::to_string(cellIndex));
        return *row;
    }

    // Members are destroyed in reverse order, so the scene goes before the loop it was built on.
    Platform::Loop loop;
    Platform::Scene scene{loop};
    Node& canvas = scene.CreateNode("Canvas");
    RecyclingScroller* scroller = nullptr;
    ScrollerControllerSettings settings;
    Platform::Container container;
};

TEST_F(ControllerTest, CardsPerRowAndRowExtentFollowTheSettings)
{
    settings.containerPadding = {32, 32, 10, 10}; // 64 across
    // The third case has no preserved extent across and falls back to the fixed size. The fourth
    // comes to 150 + 312 + 20 = 482.
    const struct {
        SizeMode mode;
        Platform::Vector2 area;
        float extent;
    } cases[] = {
        {SizeMode::Fixed, {}, 450 + 20},
        {SizeMode::PreserveAspectRatio, {}, 328.0f * 450 / 320 + 20}, // cards (1016 - 32) / 3 wide
        {SizeMode::PartiallyPreserveAspectRatio, {0, 300}, 450 + 20},
        {SizeMode::PartiallyPreserveAspectRatio, {200, 300}, 150 + (328.0f - 120) / 200 * 300 + 20},
    };
    for (const auto& c : cases) {
        settings.sizeMode = c.mode;
        settings.aspectRatioPreservationArea = c.area;
        // No list is needed, as the sizes depend only on the settings and the view. Each
        // controller leaves the scroller at the end of its pass, before the next one attaches.
        DataListScrollerController<int> controller(settings, nullptr, &container, *scroller);
        EXPECT_EQ(controller.GetDataViewsCountInContainer(), 3); // floor(1032 / 336)
        EXPECT_NEAR(controller.GetDataViewsContainerSizePixels(), c.extent, 1e-3f) << static_cast<int>(c.mode);
    }
    Testing::ErrorLines errors;
    // The enum is backed by int, so 7 is a valid value that matches none of its names.
    settings.sizeMode = static_cast<SizeMode>(7);
    DataListScrollerController<int> unknown(settings, nullptr, &container, *scroller);
    EXPECT_FLOAT_EQ(unknown.GetDataViewsContainerSizePixels(), 470);
    // One line, because the size was asked for once and building a controller without a list loads
    // no cells.
    EXPECT_EQ(errors.Lines(), (std::vector<std::string>{"[DataListScrollerController] Unknown size mode: 7"}));
}

TEST_F(ControllerTest, AReloadOfALongListLogsNothingInEverySizeMode)
{
    settings.aspectRatioPreservationArea = {200, 300};
    const std::vector<int> items(600, 1); // 200 rows of three
    for (SizeMode mode : {SizeMode::Fixed, SizeMode::PreserveAspectRatio, SizeMode::PartiallyPreserveAspectRatio}) {
        settings.sizeMode = mode;
        // Created before the controller, so that errors logged during construction are caught too.
        Testing::ErrorLines errors;
        DataListScrollerController<int> controller(settings, &items, &container, *scroller);
        controller.ReloadDataAndKeepPosition();
        // The 200 rows plus the header and the tail.
        EXPECT_EQ(scroller->NumberOfCells(), 202);
        // The message is evaluated only when the check fails, and then there is a first line to
        // show.
        EXPECT_TRUE(errors.Lines().empty()) << static_cast<int>(mode) << ": " << errors.Lines().front();
    }
}

TEST_F(ControllerTest, NullListWithPlaceholdersShowsHeaderPlaceholderRowsAndTail)
{
    DataListScrollerController<int> controller(settings, nullptr, &container, *scroller);
    std::vector<int> indices;
    controller.OnSetDataViewValue.Add([&](ScrollerDataView<int>&, int d, const int* item) {
        // Placeholders are reported with the index -1 and no item.
        indices.push_back(d);
        EXPECT_EQ(item, nullptr);
    });
    std::vector<Type> extraCells;
    controller.OnSetCellViewData.Add(
        [&](Platform::RecyclingScrollerCellView&, Type type, int) { extraCells.push_back(type); });
    controller.ReloadData(); // constructing with no list does not reload by itself
    EXPECT_EQ(CellTypes(controller),
              (std::vector<Type>{Type::StartCell, Type::DataContainerCell, Type::DataContainerCell, Type::EndCell}));
    // Two placeholder rows of three cards each.
    EXPECT_EQ(indices, std::vector<int>(6, -1));
    // Data rows do not raise this event, so only the header and the tail appear.
    EXPECT_EQ(extraCells, (std::vector<Type>{Type::StartCell, Type::EndCell}));
    EXPECT_FLOAT_EQ(scroller->GetCellViewAtDataIndex(0)->Transform().GetRect().height, 120);
}

// A null list means nothing was loaded and an empty one means the load found nothing. The
// placeholder flag matters only for the null list.
TEST_F(ControllerTest, StateCellsReplaceTheRowsWhenThereIsNothingToShow)
{
    const std::vector<int> empty;
    const struct {
        const std::vector<int>* data;
        bool placeholders;
        Type middle;
    } cases[] = {
        {nullptr, false, Type::NoDataToLoadCell},
        {&empty, true, Type::LoadedDataHasZeroElementsCell},
        {&empty, false, Type::LoadedDataHasZeroElementsCell},
    };
    for (const auto& c : cases) {
        DataListScrollerController<int> controller(settings, nullptr, &container, *scroller);
        controller.SetData(c.data, c.placeholders, false);
        EXPECT_EQ(CellTypes(controller), (std::vector<Type>{Type::StartCell, c.middle, Type::EndCell}));
    }
}

TEST_F(ControllerTest, SlotsWithoutDataAreDeactivatedAndComeBackWithMoreData)
{
    // Without padding, floor((1080 + 16) / (500 + 16)) gives two cards per row, so six items fill
    // three rows.
    settings.baseSize = {500, 300};
    settings.containerPadding = {};
    std::vector<int> six = {1, 2, 3, 4, 5, 6};
    DataListScrollerController<int> controller(settings, &six, &container, *scroller);
    ASSERT_EQ(controller.GetDataViewsCountInContainer(), 2);
    std::vector<int> five = {1, 2, 3, 4, 5};
    controller.SetData(&five); // the rows come back recycled, two cards each
    EXPECT_EQ(controller.GetDataContainersCount(), 3);
    // Cell 0 is the header, so cell 3 is the third row. It holds the fifth item and one slot left
    // over.
    ScrollerDataViewsContainer& third = Row(3);
    ASSERT_EQ(third.dataViews.size(), 2u);
    EXPECT_TRUE(third.dataViews[0]->GetNode().ActiveSelf());
    // The spare card is kept in the row and switched off, ready to be used again.
    EXPECT_FALSE(third.dataViews[1]->GetNode().ActiveSelf());
    EXPECT_EQ(static_cast<IntCard*>(third.dataViews[0])->shown.back(), &five[4]);

    // A copy has another address. Passing a list the controller already holds would be ignored.
    std::vector<int> sixAgain = six;
    controller.SetData(&sixAgain);
    ScrollerDataViewsContainer& again = Row(3);
    ASSERT_EQ(again.dataViews.size(), 2u);
    EXPECT_TRUE(again.dataViews[1]->GetNode().ActiveSelf());
    EXPECT_EQ(static_cast<IntCard*>(again.dataViews[1])->shown.back(), &sixAgain[5]);
}

TEST_F(ControllerTest, CardsShareTheRowWithGapsAndPadding)
{
    std::vector<int> items = {1, 2, 3};
    DataListScrollerController<int> controller(settings, &items, &container, *scroller);
    // Card positions can be read only after a layout pass.
    loop.RunFrames(1);
    ScrollerDataViewsContainer& row = Row(1);
    ASSERT_EQ(row.dataViews.size(), 3u);
    const auto left = [&](int i) {
        return row.dataViews[static_cast<std::size_t>(i)]->Transform().GetWorldCorners()[0].x;
    };
    const auto width = [&](int i) { return row.dataViews[static_cast<std::size_t>(i)]->Transform().GetRect().width; };
    // Fractions of the row: the gap is a share of the inner width, the cards fill the rest.
    const float inner = 1080 - 64;
    const float gap = 16 / inner * 1080;
    const float card = (inner / 1080 - 2 * 16 / inner) / 3 * 1080;
    EXPECT_NEAR(left(0), 32, 1e-3f);
    EXPECT_NEAR(width(1), card, 1e-3f);
    EXPECT_NEAR(left(2) - left(1), card + gap, 1e-3f);
    EXPECT_NEAR(left(2) + width(2), 1080 - 32, 1e-3f); // the last card ends at the right padding
    // The fixed row of 470 less its 20 of padding.
    EXPECT_NEAR(row.dataViews[0]->Transform().GetRect().height, 450, 1e-3f);
}

TEST_F(ControllerTest, SameListAgainDoesNothingEvenWhenItsContentsChanged)
{
    std::vector<int> items = {1, 2};
    DataListScrollerController<int> controller(settings, &items, &container, *scroller);
    int values = 0;
    controller.OnSetDataViewValue.Add([&](ScrollerDataView<int>&, int, const int*) { ++values; });
    // The vector keeps its address while its contents grow, and the controller compares the
    // address alone.
    items.push_back(3);
    controller.SetData(&items);
    EXPECT_EQ(values, 0);
    controller.SetShowPlaceholdersWhenDataIsNull(false); // a change of the flag reloads
    // One call for each of the three items, so the reload reads the list as it is now.
    EXPECT_EQ(values, 3);
}

TEST_F(ControllerTest, ListControllerInjectsItsCellsOnce)
{
    std::vector<int> items = {1, 2, 3, 4};
    DataListScrollerController<int> controller(settings, &items, &container, *scroller);
    controller.ReloadData();
    controller.ReloadDataAndKeepPosition();
    // The cells were built on construction and again by both reloads. A count of 1 shows that a
    // recycled cell is not injected a second time.
    for (Platform::RecyclingScrollerCellView* cell : scroller->ActiveCellViews())
        EXPECT_EQ(cell->GetNode().GetComponent<Injected>()->injections, 1) << cell->GetNode().Name();
}

using TagPage = Protocol::PaginatedResponse<Protocol::TagResource>;
using TagController = MultipageRequestScrollerController<TagPage, Protocol::TagResource>;

// The smallest paged request that works: its URL carries the page and the page size, and the page
// is read back from it below.
class TagsRequest final : public Protocol::IPaginationRequest<TagPage, Protocol::TagResource> {
public:
    TagsRequest() { _endpoint = "/v1/tags"; }
    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Get; }
    Protocol::UrlParameters GetUrlParameters() const override { return {PageParameter(), PerPageParameter()}; }
};

// Takes a page index from 0 but writes current_page from 1. Page index 1 with 4 per page and a
// total of 40 has ids 104 to 107, from 5 and to 8. An index past the end gives an empty data array
// with from and to left out.
std::string TagPageText(int pageIndex, int perPage, int total)
{
    nlohmann::json data = nlohmann::json::array();
    const int first = pageIndex * perPage;
    for (int i = first; i < first + perPage && i < total; ++i)
        data.push_back({{"id", 100 + i}});
    nlohmann::json meta = {{"current_page", pageIndex + 1}, {"per_page", perPage}, {"total", total}};
    if (!data.empty()) {
        meta["from"] = first + 1;
        meta["to"] = first + static_cast<int>(data.size());
    }
    return nlohmann::json{{"data", data}, {"meta", meta}}.dump();
}

TEST_F(ControllerTest, UnknownTotalShowsPlaceholdersThenReloadsInPlaceAndFillsLatePages)
{
    settings.dataViewTemplate = "Tests/TagCard";
    settings.baseSize = {500, 300};
    settings.containerPadding = {};
    settings.loadingPlaceholderRows = 10; // taller than the view, so it can stand halfway
    Testing::FakeGameClient client;
    auto request =
        Protocol::MultipageRequest<TagPage, Protocol::TagResource>::Create(std::make_shared<TagsRequest>(), client);
    TagController controller(settings, request, &container, *scroller);
    // The placeholder rows are there before any answer has come.
    EXPECT_EQ(scroller->NumberOfCells(), 1 + 10 + 1);
    auto& firstCard = *static_cast<TagCard*>(Row(1).dataViews[0]);
    EXPECT_EQ(firstCard.shownIds, std::vector<int>{-1});

    // Halfway down the placeholders when the sizes arrive.
    scroller->SetScrollPosition(scroller->ScrollSize() * 0.5f);
    const float normalized = scroller->NormalizedScrollPosition();
    // Only the first page is asked for until its answer tells the total.
    ASSERT_EQ(client.calls.size(), 1u);
    client.Answer(0, 200, TagPageText(0, 4, 40));
    loop.RunFrames(1);
    // The 40 items at two per row make 20 rows.
    EXPECT_EQ(scroller->NumberOfCells(), 1 + 20 + 1);
    // The list grew from 12 cells to 22, yet the relative position holds, so the view stays
    // halfway down.
    EXPECT_NEAR(scroller->NormalizedScrollPosition(), normalized, 1e-5f);

    // Rows now on screen ask for their pages; the answer fills the cards in place.
    const int before = static_cast<int>(client.calls.size());
    ASSERT_GT(before, 1);
    const int visibleRow = scroller->StartDataIndex() + 1;
    ASSERT_GT(visibleRow, 1);
    auto& card = *static_cast<TagCard*>(Row(visibleRow).dataViews[0]);
    // One header cell comes before the rows, and each row holds two cards: row 6 starts at item
    // 10.
    const int dataIndex = (visibleRow - 1) * 2;
    // The first page's four items fill rows 1 and 2, so this row has to lie further down to be
    // still waiting for its data.
    EXPECT_EQ(card.shownIds.back(), -1);
    // Call 0 was the first page and has been answered already.
    for (int call = 1; call < before; ++call) {
        const std::string& url = client.calls[static_cast<std::size_t>(call)].url;
        // The search stops at the first match, so the page parameter has to come before any other
        // whose name ends in page, which is the order GetUrlParameters gives.
        const int page = std::stoi(url.substr(url.find("page=") + 5));
        client.Answer(static_cast<std::size_t>(call), 200, TagPageText(page - 1, 4, 40));
    }
    loop.RunFrames(1);
    // The reference taken before the answers still shows the right item, so the card was filled
    // without being replaced. Ids start at 100, so the id also proves which item it is.
    EXPECT_EQ(card.shownIds.back(), 100 + dataIndex);
}

TEST_F(ControllerTest, DisposedControllerIgnoresPagesStillInFlight)
{
    settings.dataViewTemplate = "Tests/TagCard";
    Testing::FakeGameClient client;
    auto request =
        Protocol::MultipageRequest<TagPage, Protocol::TagResource>::Create(std::make_shared<TagsRequest>(), client);
    auto controller = std::make_unique<TagController>(settings, request, &container, *scroller);
    const int cells = scroller->NumberOfCells();
    // The test still holds the request, so the answer reaches a live request whose controller is
    // gone.
    controller.reset();
    client.Answer(0, 200, TagPageText(0, 4, 40));
    loop.RunFrames(1);
    EXPECT_EQ(scroller->NumberOfCells(), cells);
    // The controller's destructor detached it, so the scroller is not left pointing at a destroyed
    // delegate.
    EXPECT_EQ(scroller->Delegate(), nullptr);
}

TEST_F(ControllerTest, TopPaddingFollowsTheHeaderHeight)
{
    Node& header = canvas.CreateChild("Header");
    header.Transform().SetSizeDelta({100, 120.7f});
    scroller->SetPadding({0, 0, 10, 0});
    auto& setter = scroller->GetNode().AddComponent<ScrollerTopPaddingSetter>();
    setter.Setup(&header.Transform(), scroller);
    setter.UpdatePadding();
    // The header's 120.7 is added to the padding of 10 and the fraction is dropped.
    EXPECT_FLOAT_EQ(scroller->Padding().top, 130);
    header.Transform().SetSizeDelta({100, 200}); // the header settles in the same frame
    loop.RunFrames(1);
    EXPECT_FLOAT_EQ(scroller->Padding().top, 210);
    header.Transform().SetSizeDelta({100, 50});
    loop.RunFrames(1);
    EXPECT_FLOAT_EQ(scroller->Padding().top, 210); // later changes wait until asked
    setter.UpdatePadding();
    // Counted again from the original padding of 10 and not from the last result, so repeated
    // updates do not add up.
    EXPECT_FLOAT_EQ(scroller->Padding().top, 60);
}

} // namespace
} // namespace Orvane::UI
