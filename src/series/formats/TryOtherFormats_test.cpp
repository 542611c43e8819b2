/*
 * Drives the column as its registered template builds it, with a fake client whose requests stay
 * open until a test answers or fails them by index. The manual loop advances only when told to, so
 * each test can look at the state between request and answer. The checks cover title order, titles
 * without a story group, overtaken and failed lookups, and the place of the icons among others in
 * the column.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/di/Container.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TemplateRegistry.h"
#include "src/backend/requests/FakeGameClient_testsupport.h"
#include "src/core/logging/ErrorLines_testsupport.h"
#include "src/series/ITryOtherFormatsController.h"
#include "src/series/formats/SortOrderView.h"
#include "src/series/formats/TryOtherFormatsController.h"
#include "src/series/formats/TryOtherFormatsTemplates.h"
#include "src/series/formats/TryOtherFormatsView.h"

namespace Orvane::Series {
namespace {

using Toons = TryOtherFormatsController::Toons;

std::shared_ptr<Protocol::ToonResource> Toon(int id, std::string type, std::string storyGroup = "story-1")
{
    auto toon = std::make_shared<Protocol::ToonResource>();
    toon->id = id;
    toon->type = std::move(type);
    toon->storyGroupId = std::move(storyGroup);
    return toon;
}

// Builds the response body by hand: {{4, "audio"}} gives
// {"data":[{"id":4,"type":"audio","title":"T"}]}. A comma goes in front of every entry but the
// first.
std::string StoryPage(const std::vector<std::pair<int, std::string>>& toons)
{
    std::string data;
    for (const auto& [id, type] : toons)
        data += (data.empty() ? "" : ",") + std::string(R"({"id":)") + std::to_string(id) + R"(,"type":")" + type +
                R"(","title":"T"})";
    return R"({"data":[)" + data + "]}";
}

// The column as its template makes it, in a scene with a content client answered by hand.
class TryOtherFormatsTest : public ::testing::Test {
protected:
    TryOtherFormatsTest()
    {
        // Bound before the column is instantiated, because the controller resolves its client
        // once, in Inject.
        container.Bind<Protocol::IGameClient>().FromInstance(client);
        container.Build();
        TryOtherFormatsTemplates::Register(Platform::TemplateRegistry::Shared());
        column = &Platform::TemplateRegistry::Shared().Instantiate(ITryOtherFormatsController::TemplatePath, &root,
                                                                   true, &container);
        controller = column->GetComponent<TryOtherFormatsController>();
        updated = controller->OnViewsUpdated().Subscribe([this] { ++updates; });
        loop.RunFrames(1);
    }

    std::vector<int> ShownIds() const
    {
        std::vector<int> ids;
        for (const auto& toon : controller->ShownToons())
            ids.push_back(toon->id);
        return ids;
    }

    // Order matters: the scene needs the loop and the root needs the scene. Members are destroyed
    // in reverse, so the update subscription ends before the scene does.
    Platform::Loop loop{Platform::ClockMode::Manual};
    Platform::Scene scene{loop};
    Platform::Node& root = scene.CreateNode("Root");
    Orvane::Testing::FakeGameClient client;
    Platform::Container container;
    Platform::Node* column = nullptr;
    TryOtherFormatsController* controller = nullptr;
    int updates = 0;
    Platform::Subscription updated;
    Orvane::Testing::ErrorLines errors;
};

TEST_F(TryOtherFormatsTest, TheStorysOtherTitlesShowShowFirstThenNovelThenAudio)
{
    const auto given = std::make_shared<const Toons>(Toons{Toon(2, "novel"), Toon(4, "audio"), Toon(3, "show")});
    controller->SetOtherFormatToonResources(given);
    EXPECT_EQ(ShownIds(), (std::vector<int>{3, 2, 4}));
    EXPECT_EQ(updates, 1);

    // Looked up for a comic: every type but its own, with their media.
    controller->SetToonResource(Toon(1, "comic"));
    EXPECT_EQ(ShownIds(), std::vector<int>{}) << "hidden while looking up";
    ASSERT_EQ(client.calls.size(), 1u);
    // The filter names what remains after the comic type is taken out.
    EXPECT_EQ(client.calls[0].url, "/v2/stories/story-1/toons?filter[type]=novel,show,audio&include=media");
    client.Answer(0, 200, StoryPage({{4, "audio"}, {2, "novel"}, {3, "show"}}));
    loop.RunFrames(2);
    EXPECT_EQ(ShownIds(), (std::vector<int>{3, 2, 4}));
    // One update for the list handed over, one when the lookup hid the icons and one when its
    // answer was shown.
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(controller->Views().size(), 3u) << "the icons are reused";
}

TEST_F(TryOtherFormatsTest, ATitleOutsideAStoryGroupShowsNothingAndTellsOnce)
{
    controller->SetOtherFormatToonResources(std::make_shared<const Toons>(Toons{Toon(2, "novel")}));
    updates = 0;
    // Empty and all-space groups are both blank; the one expected update comes from hiding the
    // icons, before the group is checked.
    for (const char* group : {"", "  "}) {
        controller->SetToonResource(Toon(1, "comic", group));
        EXPECT_EQ(ShownIds(), std::vector<int>{});
        EXPECT_EQ(updates, 1) << '"' << group << '"';
        updates = 0;
    }
    EXPECT_TRUE(client.calls.empty());
    // A null list is treated like an empty one.
    controller->SetOtherFormatToonResources(nullptr);
    EXPECT_EQ(ShownIds(), std::vector<int>{});
}

TEST_F(TryOtherFormatsTest, ASecondQuickLookupWinsOverTheFirst)
{
    controller->SetToonResource(Toon(1, "comic", "first"));
    controller->SetToonResource(Toon(5, "show", "second"));
    ASSERT_EQ(client.calls.size(), 2u);
    EXPECT_EQ(client.calls[1].url, "/v2/stories/second/toons?filter[type]=comic,novel,audio&include=media");
    // Answered in reverse order: the newer request first, then the older. The second call
    // cancelled the first lookup's token, so novel 2 must not replace comic 6.
    client.Answer(1, 200, StoryPage({{6, "comic"}}));
    client.Answer(0, 200, StoryPage({{2, "novel"}}));
    loop.RunFrames(2);
    EXPECT_EQ(ShownIds(), std::vector<int>{6});
    // An overtaken lookup ends silently; it is not a failure to log.
    EXPECT_TRUE(errors.On(std::string(TryOtherFormatsController::LogChannel)).empty());
}

TEST_F(TryOtherFormatsTest, AFailedLookupLogsAndHidesTheIcons)
{
    controller->SetOtherFormatToonResources(std::make_shared<const Toons>(Toons{Toon(2, "novel")}));
    controller->SetToonResource(Toon(1, "comic"));
    client.Fail(0, 500);
    loop.RunFrames(2);
    EXPECT_EQ(ShownIds(), std::vector<int>{});
    ASSERT_EQ(errors.On(std::string(TryOtherFormatsController::LogChannel)).size(), 1u);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // line begins with this prefix. The reason after it is left open.
    EXPECT_EQ(errors.On(std::string(TryOtherFormatsController::LogChannel))[0].rfind(
                  "Unable to SetToonResource! Reason: ", 0),
              0u);
    controller->SetToonResource(Toon(1, "comic"));
    // Index 1, because the failed first request stays in the list of calls. A successful status
    // with an unreadable body must also end as a logged failure.
    client.Answer(1, 200, "{not json");
    loop.RunFrames(2);
    EXPECT_EQ(ShownIds(), std::vector<int>{});
    EXPECT_EQ(errors.On(std::string(TryOtherFormatsController::LogChannel)).size(), 2u);
}

TEST_F(TryOtherFormatsTest, TheColumnsIconsStayInPriorityOrderAfterEveryUpdate)
{
    // Two icons of the screen's own, then the other-format icons (priority 10) as they come.
    for (int priority : {3, 1}) {
        // Added as 3 and then 1, so the expected order can't come about without sorting.
        Platform::Node& icon = column->CreateChild("Icon" + std::to_string(priority));
        icon.AddComponent<SortOrderView>().SetPriority(priority);
    }
    // Reads the priorities in sibling order and skips hidden icons, since unused ones stay in the
    // column.
    const auto order = [&] {
        std::vector<int> priorities;
        for (const auto& child : column->Children())
            if (auto* sort = child->GetComponent<SortOrderView>(); sort && child->ActiveSelf())
                priorities.push_back(sort->Priority());
        return priorities;
    };
    controller->SetOtherFormatToonResources(std::make_shared<const Toons>(Toons{Toon(2, "novel")}));
    EXPECT_EQ(order(), (std::vector<int>{1, 3, 10}));
    controller->SetOtherFormatToonResources(
        std::make_shared<const Toons>(Toons{Toon(2, "novel"), Toon(3, "show"), Toon(4, "audio")}));
    // The first icon is reused and two are new. The update event makes the sorter pick up the new
    // ones, and equal tens keep the title order checked next.
    EXPECT_EQ(order(), (std::vector<int>{1, 3, 10, 10, 10}));
    EXPECT_EQ(ShownIds(), (std::vector<int>{3, 2, 4}));
}

} // namespace
} // namespace Orvane::Series
