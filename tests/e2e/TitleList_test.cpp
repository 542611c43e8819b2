/*
 * This test scrolls a grid of titles by real input events and checks which catalogue pages are
 * requested from the back end. SetUp starts the app, then builds a separate scene on the same
 * loop, with a scroller whose rows hold three cards. A page holds three titles as well, so each
 * row stands for one page, and the requests recorded by the back end show which rows asked for
 * data. The controller joins the paged request to the scroller and is made in the test itself.
 */
#include "tests/e2e/E2eTest_testsupport.h"

#include "platform/input/EventSystem.h"
#include "platform/input/TestInputDriver.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Screen.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RecyclingScroller.h"
#include "src/backend/records/ToonIncludeFlags.h"
#include "src/backend/records/ToonTypeFlags.h"
#include "src/backend/requests/catalogue/ListPublishedToonsRequest.h"
#include "src/ui/CustomScrollRect.h"
#include "src/ui/MultipageRequestScrollerController.h"

#include "src/screens/UILayers.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace Orvane::E2e {
namespace {

using Protocol::ListPublishedToonsRequest;
using Protocol::ListPublishedToonsResponse;
using Protocol::ToonResource;

// The title doubles as the loading mark: null data clears it, and VisibleCardsFilled takes an
// empty title for a card still waiting for its page.
class TitleCard : public UI::ScrollerDataView<ToonResource> {
public:
    std::string title; // empty while a placeholder
    void SetDataOrNull(const ToonResource* data) override { title = data != nullptr ? data->title : std::string(); }
};

// The catalogue's title grid over the development back end: cards 320 x 450, three a row.
class TitleListTest : public E2eTest {
protected:
    void SetUp() override
    {
        StartSignedIn();
        Platform::Screen::SetSize(1080, 1920);
        // The registry is shared by the whole process, so TearDown has to remove both names again.
        auto& registry = Platform::TemplateRegistry::Shared();
        registry.Register("Tests/TitleRow",
                          [](Platform::Node& root) { root.AddComponent<UI::ScrollerDataViewsContainer>(); });
        registry.Register("Tests/TitleCard", [](Platform::Node& root) {
            root.AddComponent<Platform::Image>();
            root.AddComponent<TitleCard>();
        });
        // The app's main screen has lists of its own that would take the drags.
        run->Get<UILayers>().Screens().SetActive(false);
        // The order follows the references: the input driver is given the event system, and all
        // three run on the app's loop, which must exist first.
        scene = std::make_unique<Platform::Scene>(run->loop);
        events = std::make_unique<Platform::EventSystem>(run->loop);
        input = std::make_unique<Platform::TestInputDriver>(run->loop, *events);
        Platform::Node& canvas = scene->CreateNode("Canvas");
        canvas.AddComponent<Platform::Canvas>();
        canvas.AddComponent<Platform::GraphicRaycaster>();
        Platform::Node& view = canvas.CreateChild("Titles");
        // Anchors at opposite corners with no size delta stretch the view over the whole canvas,
        // so it gets the full 1080 x 1920.
        view.Transform().SetAnchorMin({0, 0});
        view.Transform().SetAnchorMax({1, 1});
        view.Transform().SetSizeDelta({0, 0});
        view.AddComponent<Platform::Image>();
        view.AddComponent<UI::CustomScrollRect>();
        scroller = &view.AddComponent<Platform::RecyclingScroller>();
        // One frame lets the layout give the view its size before a controller fills the scroller
        // by it.
        run->loop.RunFrames(1);
    }
    void TearDown() override
    {
        // The controller refers to the scroller inside the scene and the input driver to the event
        // system, so they go in the reverse order of their making. The base comes last because the
        // loop they run on belongs to the app.
        controller.reset();
        input.reset();
        events.reset();
        scene.reset();
        Platform::TemplateRegistry::Shared().Unregister("Tests/TitleRow");
        Platform::TemplateRegistry::Shared().Unregister("Tests/TitleCard");
        Platform::Screen::Reset();
        E2eTest::TearDown();
    }

    std::set<std::string> PagesAsked() const
    {
        std::set<std::string> pages;
        for (const auto& request : backEnd.RequestsTo("GET", "/api/v2/toons/toons")) {
            // The added "&" lets a first parameter match too, and keeps "per_page=" from being
            // taken for "page=". For "page=2&per_page=3" the match is at 0 and the next "&" at 7,
            // so one character is cut from position 6: "2". If page comes last, the length is far
            // too large and substr stops at the end.
            const std::string query = "&" + request.at("query").get<std::string>();
            const auto at = query.find("&page=");
            if (at != std::string::npos)
                pages.insert(query.substr(at + 6, query.find('&', at + 1) - at - 6));
        }
        return pages;
    }

    bool VisibleCardsFilled() const
    {
        // Inactive cards are passed over, as a row need not use all its places. With no cells at
        // all the answer is true, so the first wait in the test also asks for a total above zero.
        for (Platform::RecyclingScrollerCellView* cell : scroller->ActiveCellViews())
            if (auto* row = dynamic_cast<UI::ScrollerDataViewsContainer*>(cell))
                for (UI::ScrollerDataView<>* card : row->dataViews)
                    if (card->GetNode().ActiveSelf() && static_cast<TitleCard*>(card)->title.empty())
                        return false;
        return true;
    }

    std::unique_ptr<Platform::Scene> scene;
    std::unique_ptr<Platform::EventSystem> events;
    std::unique_ptr<Platform::TestInputDriver> input;
    // Owned by its node in the scene, so it is gone once the scene is reset.
    Platform::RecyclingScroller* scroller = nullptr;
    std::unique_ptr<UI::MultipageRequestScrollerController<ListPublishedToonsResponse, ToonResource>> controller;
};

TEST_F(TitleListTest, DragsAndFlingsLoadThePagesOfTheRowsShown)
{
    auto request = std::make_shared<ListPublishedToonsRequest>();
    request->typeFilter = Protocol::ToonTypeFlags::All;
    request->includeFlags = Protocol::ToonIncludeFlags::Media;
    // Matches the three cards of a row, which makes row and page numbers comparable. With another
    // size the page counts below would no longer hold.
    request->perPage = 3;
    // The app has already asked for titles on the same path during its start, and those requests
    // must not count as the grid's.
    backEnd.ClearRequests();
    UI::ScrollerControllerSettings settings;
    settings.dataViewTemplate = "Tests/TitleCard";
    settings.containerTemplate = "Tests/TitleRow";
    // Four cards of 320 need 1280, more than the width of 1080, so a row holds three. Four rows of
    // 450 take 1800 of the 1920 height, which leaves a fifth row partly in view.
    settings.baseSize = {320, 450};
    settings.spacing = 16;
    settings.containerPadding = {32, 32, 10, 10};
    controller = std::make_unique<UI::MultipageRequestScrollerController<ListPublishedToonsResponse, ToonResource>>(
        settings, Protocol::MultipageRequest<ListPublishedToonsResponse, ToonResource>::Create(request, run->Client()),
        nullptr, *scroller);

    ASSERT_TRUE(run->WaitUntil([&] { return controller->MultipageRequest()->Total() > 0 && VisibleCardsFilled(); }));
    const int total = controller->MultipageRequest()->Total();
    ASSERT_GT(total, 30) << "the catalogue is too short to scroll";
    // A copy is kept, as later calls return the pages asked since the clearing, these first ones
    // included.
    const std::set<std::string> first = PagesAsked();
    EXPECT_EQ(first.size(), 5u); // five rows of three on the first screen, one page a row
    EXPECT_FALSE(first.contains("6"));

    // A slow drag, then a fling: the rows that come into view ask for their pages.
    input->Drag({540, 300}, {540, 1500}, 20);
    ASSERT_TRUE(run->WaitUntil([&] { return VisibleCardsFilled(); }));
    const int afterDrag = scroller->StartDataIndex();
    EXPECT_GT(afterDrag, 0);
    input->Fling({540, 300}, {540, 1700}, 3);
    // The fling goes on moving the list after the pointer is released. These frames let it run
    // before the cards are checked, or rows still to come would be missed.
    run->loop.RunFrames(120);
    ASSERT_TRUE(run->WaitUntil([&] { return VisibleCardsFilled(); }));
    EXPECT_GT(scroller->StartDataIndex(), afterDrag);

    const std::set<std::string> asked = PagesAsked();
    EXPECT_GT(asked.size(), first.size());
    // Rows count from 0 and pages from 1. If row 7 is the last one shown, page 8 must have been
    // asked for and page 10 must not. Page 9, the next row's, is left open, so loading one row
    // ahead would pass.
    const int lastRow = scroller->EndDataIndex();
    EXPECT_TRUE(asked.contains(std::to_string(lastRow + 1))) << "the last row shown asked for its page";
    // Pages far beyond the view are not asked for.
    EXPECT_FALSE(asked.contains(std::to_string(lastRow + 3)));
}

} // namespace
} // namespace Orvane::E2e
