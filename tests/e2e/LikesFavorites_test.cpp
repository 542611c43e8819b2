/*
 * Exercises the like and favourite toggles from the control down to the back end: batching of the
 * flag requests, the order of a title's choices, retries after failures, account changes, count
 * texts, and taps in the reader's end rows. Most tests build toggles from the app's templates,
 * wait until the title's flag is known, flip them, and then compare three views of the result: the
 * toggle, the app's managers and the requests the back end recorded. Delays and errors are planted
 * as faults before the call they are meant to hit. A separate fixture pictures the toggles in the
 * reader on a small phone.
 */
#include "tests/e2e/E2eTest_testsupport.h"

#include "platform/input/EventSystem.h"
#include "platform/input/TestInputDriver.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/RecyclingScroller.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/window/FramePresenter.h"
#include "platform/window/ReferencePicture_testsupport.h"
#include "platform/scene/Screen.h"
#include "src/backend/records/ToonResource.h"
#include "src/core/util/NumbersDisplayExtensions.h"
#include "src/reader/endrows/ReadPageUserActionsPanel.h"
#include "src/reader/screen/ReadPageScreen.h"
#include "src/screens/ScreenManager.h"
#include "src/screens/UiBlocker.h"
#include "src/screens/UILayers.h"
#include "src/screens/network/FailedRequestPopup.h"
#include "src/series/ILikesFavoritesToggle.h"
#include "src/series/likes/FavoritesManager.h"
#include "src/series/likes/LikesFavoritesCountManager.h"
#include "src/series/likes/LikesFavoritesCounter.h"
#include "src/series/likes/LikesFavoritesToggleBase.h"
#include "src/series/likes/LikesManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace Orvane::E2e {
namespace {

using nlohmann::json;
using Series::LikesFavoritesType;

// Reads one value out of a recorded query without decoding it. For "a=1&per_page=10" and the name
// per_page, the first pair ends at 3 and does not match; the second starts at 4, runs to the end
// at 15 and gives "10". A missing name gives "<absent>", which keeps it apart from a name with an
// empty value.
std::string MarkQueryValue(const json& request, const std::string& name)
{
    const std::string query = request["query"].get<std::string>();
    std::size_t start = 0;
    while (start < query.size()) {
        // For the last pair find returns npos, which is cut to the query's length; start then
        // lands one past the end and the loop stops.
        const std::size_t end = std::min(query.find('&', start), query.size());
        const std::string pair = query.substr(start, end - start);
        const std::size_t equals = pair.find('=');
        // Without an equals sign the position is npos and substr takes the whole pair, so a bare
        // name still matches and yields an empty value.
        if (pair.substr(0, equals) == name)
            return equals == std::string::npos ? "" : pair.substr(equals + 1);
        start = end + 1;
    }
    return "<absent>";
}

// Uses the app's own formatter, so checks built on it compare the figure and not the format; the
// literal texts in the count test pin the format.
std::string ShortCount(int count)
{
    return Extensions::NumbersDisplayExtensions::To1kString(count);
}

// One address serves both choices: POST likes the title and DELETE takes the like back.
std::string LikeAddress(int toonId)
{
    return "/api/v1/toons/" + std::to_string(toonId) + "/like";
}

// Toggles made from the app's own templates and services, on the regular screens' layer.
class LikesFavoritesTest : public E2eTest {
protected:
    void SetUp() override
    {
        StartSignedIn();
        ASSERT_NE(run->Managers(), nullptr);
        // Drops what the start itself sent, so that the counts in the tests begin after it.
        backEnd.ClearRequests();
        const json list = backEnd.GetJson("/api/v2/toons/toons?per_page=12", *run->Auth().Token())["data"];
        // Only the fields the toggles need here are filled in. The server's counts are kept as
        // they were before the test, and the count test works out its expected figures from them.
        for (const json& item : list) {
            auto toon = std::make_shared<Protocol::ToonResource>();
            toon->id = item.at("id").get<int>();
            toon->type = item.at("type").get<std::string>();
            toon->likesCount = item.at("likes_count").get<int>();
            toon->favoritesCount = item.at("favorites_count").get<int>();
            titles.push_back(toon);
        }
        // The batch test uses ten of these titles, the largest number any test here takes; a
        // shorter list would make it index past the end.
        ASSERT_GE(titles.size(), 12u);
    }
    void TearDown() override
    {
        // The toggles sit on the app's own layer, so they are removed while the app is still
        // running, and before the base class tears down.
        for (Platform::Node* node : nodes)
            node->Destroy();
        // The run can be missing when the start failed, and tear-down is still called then.
        if (run)
            run->loop.RunFrames(1);
        E2eTest::TearDown();
    }

    Platform::Container& Managers() { return *run->Managers(); }
    Series::LikesManager& Likes() { return Managers().Resolve<Series::LikesManager>(); }
    Series::LikesFavoritesCountManager& Counts() { return Managers().Resolve<Series::LikesFavoritesCountManager>(); }
    // Null unless the top screen is a failed-request popup, so tests poll this until it appears
    // and only then press its button.
    FailedRequestPopup* Popup()
    {
        return dynamic_cast<FailedRequestPopup*>(Managers().Resolve<ScreenManager>().GetTopScreen());
    }

    // Builds a toggle under the layer of the regular screens, handing the managers' container to
    // the template, and notes its node for the tear-down. The template has to carry a toggle
    // component, as the result is dereferenced. The toggle has no title until the test gives it
    // one.
    Series::LikesFavoritesToggleBase&
    MakeToggle(std::string_view path = Series::ILikesFavoritesToggle::LikesToggleTemplate)
    {
        Platform::Node& layer = Managers().Resolve<UILayers>().Screens();
        Platform::Node& node = Platform::TemplateRegistry::Shared().Instantiate(path, &layer, true, &Managers());
        nodes.push_back(&node);
        return *node.GetComponent<Series::LikesFavoritesToggleBase>();
    }
    static bool IsOn(const Series::LikesFavoritesToggleBase& toggle) { return toggle.Toggle()->IsOn(); }
    static std::string CountText(const Series::LikesFavoritesToggleBase& toggle)
    {
        return toggle.Counter()->CounterText()->GetText();
    }
    // The user flips the toggle.
    static void Flip(Series::LikesFavoritesToggleBase& toggle, bool on) { toggle.Toggle()->SetIsOn(on); }

    // Waits for an answer of either kind: a stored false counts as known, and only an empty
    // optional means the flag has not arrived. Tests call this before flipping, so the flip starts
    // from a settled state.
    bool KnownFlag(int toonId)
    {
        return run->WaitUntil([&] { return Likes().GetValue(toonId).has_value(); });
    }
    // Asks the back end itself with the user's token, past the app's own managers. The filter
    // names a single title, so a total of 1 means liked.
    bool LikedOnServer(int toonId)
    {
        const json marks =
            backEnd.GetJson("/api/v1/toons/likes?filter[toon_id]=" + std::to_string(toonId), *run->Auth().Token());
        return marks["meta"]["total"] == 1;
    }
    // Refused calls count as well: in the retry test the POST answered with 500 is the first of
    // the two.
    std::size_t Calls(const std::string& method, const std::string& path)
    {
        return backEnd.RequestsTo(method, path).size();
    }
    // The like lists asked about any of these titles; the home feed's cards behind ask about
    // their own, at times of their own.
    json ListsAsking(const std::vector<int>& ids)
    {
        // Keeps a request when at least one of its comma-separated ids is wanted. The break adds
        // it once however many ids match: a list asking "5,7" gives one entry for the ids 5 and 7.
        json lists = json::array();
        for (const json& request : backEnd.RequestsTo("GET", "/api/v1/toons/likes")) {
            std::stringstream asking(MarkQueryValue(request, "filter[toon_id]"));
            for (std::string id; std::getline(asking, id, ',');)
                if (std::find(ids.begin(), ids.end(), std::stoi(id)) != ids.end()) {
                    lists.push_back(request);
                    break;
                }
        }
        return lists;
    }

    // Shared pointers, because the same record is handed to toggles and read again by the tests.
    std::vector<std::shared_ptr<Protocol::ToonResource>> titles;
    // Nodes made by MakeToggle, destroyed in the tear-down.
    std::vector<Platform::Node*> nodes;
};

TEST_F(LikesFavoritesTest, TenTogglesAskingInOneFrameCostOneListRequestAndNothingIsAskedAgainMeanwhile)
{
    // Held up, so the toggles ask again while it runs (twice: the home feed's cards behind may
    // ask first).
    backEnd.AddFault({{"path", "/api/v1/toons/likes"}, {"method", "GET"}, {"delay_ms", 300}, {"times", 2}});
    std::vector<Series::LikesFavoritesToggleBase*> toggles;
    std::vector<int> ids;
    // No frame runs inside this loop, so the ten titles are all set within one frame and can go
    // out together.
    for (std::size_t i = 0; i < 10; ++i) {
        toggles.push_back(&MakeToggle());
        toggles.back()->SetToon(titles[i]);
        ids.push_back(titles[i]->id);
    }
    run->loop.RunFrames(1);
    // The same titles are set a second time while the delayed answer is still out; a toggle that
    // asked again would show up as a second list below.
    for (std::size_t i = 0; i < 10; ++i)
        toggles[i]->SetToon(titles[i]);
    run->loop.RunFrames(3);
    // One id is enough to wait for, since the check that follows expects the ten to share a single
    // request.
    ASSERT_TRUE(KnownFlag(ids.back()));
    Barrier();

    const json lists = ListsAsking(ids);
    ASSERT_EQ(lists.size(), 1u) << lists.dump();
    std::vector<int> asked;
    std::stringstream idList(MarkQueryValue(lists[0], "filter[toon_id]"));
    for (std::string id; std::getline(idList, id, ',');)
        asked.push_back(std::stoi(id));
    // Both lists are sorted because the order of ids within the request is not part of the rule.
    std::sort(asked.begin(), asked.end());
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(asked, ids);
    EXPECT_EQ(MarkQueryValue(lists[0], "filter[toon_type]"), "comic,novel,show,audio");
    // The page size equals the number of titles asked about, so the answer has room for a mark on
    // every one of them.
    EXPECT_EQ(MarkQueryValue(lists[0], "per_page"), "10");
    EXPECT_EQ(MarkQueryValue(lists[0], "include"), "<absent>");
    for (const auto* toggle : toggles)
        EXPECT_FALSE(IsOn(*toggle)) << "a new account likes nothing";
}

// Like, unlike, like: the back end ends with the last choice whichever call is held up, since a
// title's choices go one after the other.
TEST_F(LikesFavoritesTest, LikeUnlikeLikeEndsLikedOnTheServerWhicheverCallIsHeldUp)
{
    struct Case {
        const char* name;
        const char* heldMethod;
        // The unlike is sent (the first like has ended) before the second like.
        bool unlikeSent;
    };
    // In the first case both later flips happen while the first like is still running, so the
    // unlike is overtaken: two POSTs and no DELETE. In the second the like has been answered and
    // the unlike is on its way when the last flip comes, so that like has to wait behind it: two
    // POSTs and one DELETE.
    const Case cases[] = {{"the first like held up", "POST", false}, {"the unlike held up", "DELETE", true}};
    std::size_t title = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case takes a title of its own, so its request counts start at zero. The index has
        // already moved on, which is why the record is read at title - 1 below.
        const int id = titles[title++]->id;
        Series::LikesFavoritesToggleBase& toggle = MakeToggle();
        toggle.SetToon(titles[title - 1]);
        ASSERT_TRUE(KnownFlag(id));
        backEnd.AddFault({{"path", LikeAddress(id)}, {"method", c.heldMethod}, {"delay_ms", 400}, {"times", 1}});

        Flip(toggle, true);
        if (c.unlikeSent) {
            ASSERT_TRUE(run->WaitUntil([&] { return Calls("POST", LikeAddress(id)) == 1; }));
        }
        Flip(toggle, false);
        // Gives the unlike a few frames to go out before the next flip; flipped back in the same
        // frame, it could be dropped as overtaken.
        if (c.unlikeSent)
            run->loop.RunFrames(3);
        Flip(toggle, true);
        EXPECT_TRUE(IsOn(toggle));
        // The second POST arrives only after the held call, so this wait also covers the delay.
        ASSERT_TRUE(run->WaitUntil([&] { return Calls("POST", LikeAddress(id)) == 2; }));
        Barrier();
        EXPECT_TRUE(LikedOnServer(id));
        EXPECT_EQ(Calls("DELETE", LikeAddress(id)), c.unlikeSent ? 1u : 0u) << "an overtaken choice is never sent";
        EXPECT_TRUE(IsOn(toggle));
        EXPECT_EQ(Likes().GetValue(id), true);
    }
}

TEST_F(LikesFavoritesTest, AFailedLikeKeepsTheToggleOnAndGoesAgainAfterThePopupsRetry)
{
    const int id = titles[0]->id;
    Series::LikesFavoritesToggleBase& toggle = MakeToggle();
    toggle.SetToon(titles[0]);
    ASSERT_TRUE(KnownFlag(id));
    // The fault is used up by the first POST, which lets the retry through.
    backEnd.AddFault({{"path", LikeAddress(id)}, {"method", "POST"}, {"status", 500}, {"times", 1}});
    Flip(toggle, true);
    ASSERT_TRUE(run->WaitUntil([&] { return Popup() != nullptr; }));
    // The user's choice stays visible while the popup is up, although the back end has no like
    // yet.
    EXPECT_TRUE(IsOn(toggle));
    EXPECT_FALSE(LikedOnServer(id));

    Popup()->PressButton(0);
    ASSERT_TRUE(run->WaitUntil([&] { return Calls("POST", LikeAddress(id)) == 2; }));
    Barrier();
    // Index 1 is the repeated call; index 0 is the one that was refused.
    EXPECT_EQ(backEnd.RequestsTo("POST", LikeAddress(id))[1]["status"], 200);
    EXPECT_TRUE(LikedOnServer(id));
    EXPECT_TRUE(IsOn(toggle));
}

TEST_F(LikesFavoritesTest, AfterAnAccountChangeTheTogglesShowOffUntilTheNextBatch)
{
    const int id = titles[0]->id;
    Series::LikesFavoritesToggleBase& toggle = MakeToggle();
    toggle.SetToon(titles[0]);
    ASSERT_TRUE(KnownFlag(id));
    Flip(toggle, true);
    ASSERT_TRUE(run->WaitUntil([&] { return Calls("POST", LikeAddress(id)) == 1; }));
    Barrier();
    // Taken before the change, as the title's flag was already asked for once when the toggle was
    // set up.
    const std::size_t listsBefore = ListsAsking({id}).size();

    // Only the event is raised and nobody signs in anew, so the like is still on the back end and
    // comes back with the next list. The two checks that follow run before another frame, which
    // shows that the flags are dropped during the call itself.
    run->Profile().OnUserChanged().Invoke();
    EXPECT_FALSE(IsOn(toggle)) << "the old account's flags are gone";
    EXPECT_FALSE(Likes().GetValue(id).has_value());
    ASSERT_TRUE(KnownFlag(id));
    EXPECT_EQ(ListsAsking({id}).size(), listsBefore + 1) << ListsAsking({id}).dump();
    EXPECT_TRUE(IsOn(toggle)) << "the account's own flag, fetched again";
}

TEST_F(LikesFavoritesTest, TheCountShiftsAtOnceNeverBelowZeroAndShowsInShortForm)
{
    const int id = titles[0]->id;
    Series::LikesFavoritesToggleBase& toggle = MakeToggle();
    toggle.SetToon(titles[0]);
    ASSERT_TRUE(KnownFlag(id));
    // Puts the local count to 0 whatever the server said, so the step to 1 is plain to see. The
    // server's figure later replaces it with the original count plus one.
    Counts().ModifyLocalValue(id, 0, LikesFavoritesType::Likes);
    EXPECT_EQ(CountText(toggle), "0");
    Flip(toggle, true);
    EXPECT_EQ(CountText(toggle), "1") << "before the back end has heard of it";
    // The server's figure follows the like.
    ASSERT_TRUE(run->WaitUntil([&] { return CountText(toggle) == ShortCount(titles[0]->likesCount + 1); }));

    // The toggle is on while the local count is forced to 0, so the unlike would take it to -1; it
    // must stay at 0 until the server's figure arrives.
    Counts().ModifyLocalValue(id, 0, LikesFavoritesType::Likes);
    Flip(toggle, false);
    EXPECT_EQ(CountText(toggle), "0");
    ASSERT_TRUE(run->WaitUntil([&] { return CountText(toggle) == ShortCount(titles[0]->likesCount); }));

    struct Case {
        int likes;
        int favorites;
        const char* likesText;
        const char* favoritesText;
    };
    // Below a thousand the number is shown as it is. 1234 becomes 1.2k, and 1250000 becomes 1.2M
    // and not 1.3M.
    const Case cases[] = {{1234, 999, "1.2k", "999"}, {0, 1250000, "0", "1.2M"}};
    int unknownId = 900001;
    // Each case gets a new record with its own id, 900001 and then 900002. The texts are checked
    // without running a frame, so they come from the counts in the record.
    for (const Case& c : cases) {
        auto record = std::make_shared<Protocol::ToonResource>();
        record->id = unknownId++;
        record->likesCount = c.likes;
        record->favoritesCount = c.favorites;
        Series::LikesFavoritesToggleBase& like = MakeToggle();
        Series::LikesFavoritesToggleBase& favorite = MakeToggle(Series::ILikesFavoritesToggle::FavoritesToggleTemplate);
        like.SetToon(record);
        favorite.SetToon(record);
        EXPECT_EQ(CountText(like), c.likesText);
        EXPECT_EQ(CountText(favorite), c.favoritesText);
        // Taking the title away empties the count text, and a flip after that is undone at once.
        like.SetToon(nullptr);
        EXPECT_EQ(CountText(like), "");
        Flip(like, true);
        EXPECT_FALSE(IsOn(like)) << "without a title there is nothing to like";
    }
}

TEST_F(LikesFavoritesTest, AnUnreadableLikesListShowsTheRetryPopupAndLeavesTheFlagsUnknown)
{
    backEnd.AddFault({{"path", "/api/v1/toons/likes"}, {"malformed", true}, {"times", 1}});
    const int id = titles[0]->id;
    Series::LikesFavoritesToggleBase& toggle = MakeToggle();
    toggle.SetToon(titles[0]);
    ASSERT_TRUE(run->WaitUntil([&] { return Popup() != nullptr; }));
    EXPECT_FALSE(Likes().GetValue(id).has_value());
    EXPECT_FALSE(IsOn(toggle));
    // Leaves time for a repeated request; the count of one after these frames shows that the title
    // is not asked for again while the popup is open.
    run->loop.RunFrames(3);
    // The home feed's cards behind ask about their own titles.
    const auto aboutThis = [&] {
        // Compares the whole filter value with the id, so only lists asking for this title alone
        // are counted; each match adds one.
        std::size_t n = 0;
        for (const json& request : backEnd.RequestsTo("GET", "/api/v1/toons/likes"))
            n += MarkQueryValue(request, "filter[toon_id]") == std::to_string(id);
        return n;
    };
    EXPECT_EQ(aboutThis(), 1u) << "in flight until the retry";

    Popup()->PressButton(0);
    ASSERT_TRUE(KnownFlag(id));
    EXPECT_EQ(Likes().GetValue(id), false);
    EXPECT_EQ(aboutThis(), 2u);
}

// At an episode's end the user taps the toggles where they are drawn: the taps go through the
// event system and the reader's own layers (its bars hidden), like and favourite reach the back end.
TEST_F(LikesFavoritesTest, TapsOnTheTogglesInTheReadersEndRowsReachTheBackEnd)
{
    // The taps and wheel steps below travel through this event system, which the input driver is
    // built on, so both live for the whole test.
    Platform::EventSystem events(run->loop);
    Platform::TestInputDriver input(run->loop, events);
    const json comics =
        backEnd.GetJson("/api/v2/toons/toons?filter[type]=comic&per_page=1&include=episodes", *run->Auth().Token());
    // Has to be the title whose episode is opened next, because the flags and addresses checked
    // below are built from this id.
    const int toonId = comics["data"][0]["id"].get<int>();
    ASSERT_TRUE(OpenFirstEpisodeOf("comic"));
    auto& reader = run->Managers()->Resolve<Reader::ReadPageScreenManager>();
    UiBlocker& blocker = run->Get<UiBlocker>();
    ASSERT_TRUE(run->WaitUntil([&] { return !blocker.IsBlocked(); }));
    Platform::RecyclingScroller& list = *reader.Screen()->Scroller();
    const Platform::Vector2 middle{Platform::Screen::Width() / 2.0f, Platform::Screen::Height() / 2.0f};
    // The coach marks come and go with the clock (their taps have their own test).
    if (Platform::Node* hints = reader.Screen()->GetNode().FindInChildren("Hints"))
        hints->SetActive(false);
    // The wheel down to the end, as the user scrolls.
    for (int step = 0; step < 200 && list.ScrollPosition() < list.ScrollSize() - 1; ++step)
        input.Wheel(middle, {0, -10});
    run->loop.RunFrames(30);
    Reader::ReadPageUserActionsPanel* panel = nullptr;
    // The scroller offers only its active cells, so the panel can be found only once its row has
    // been scrolled in.
    for (auto* cell : list.ActiveCellViews())
        if (auto* found = cell->GetNode().GetComponentInChildren<Reader::ReadPageUserActionsPanel>())
            panel = found;
    ASSERT_NE(panel, nullptr) << "the end rows are in view";
    const Platform::Node* titleBar = reader.Screen()->GetNode().FindInChildren("TitleBar");
    ASSERT_NE(titleBar, nullptr);
    ASSERT_FALSE(titleBar->ActiveInHierarchy()) << "the reader's bars are hidden";
    // The order matters: the first toggle is taken as the like and the second as the favourite,
    // and the addresses in the cases below follow that.
    auto toggles = panel->GetNode().GetComponentsInChildren<Series::LikesFavoritesToggleBase>();
    ASSERT_EQ(toggles.size(), 2u);
    auto& favorites = Managers().Resolve<Series::FavoritesManager>();
    // Tests that both values are present, not that they are true, so the taps start from known
    // flags.
    ASSERT_TRUE(run->WaitUntil([&] { return Likes().GetValue(toonId) && favorites.GetValue(toonId); }));

    struct Case {
        const char* name;
        Series::LikesFavoritesToggleBase* toggle;
        std::string address;
    };
    const std::string title = "/api/v1/toons/" + std::to_string(toonId);
    const Case cases[] = {{"like", toggles[0], title + "/like"}, {"favourite", toggles[1], title + "/favorite"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The middle of the toggle's world rectangle, turned into screen coordinates: x 40 and
        // width 20 give 50 before the conversion.
        const Platform::Rect rect = c.toggle->GetNode().Transform().GetWorldRect();
        const Platform::Vector2 centre =
            Platform::RectTransform::WorldToScreenPoint({rect.x + rect.width / 2, rect.y + rect.height / 2, 0});
        ASSERT_TRUE(centre.y > 0 && centre.y < static_cast<float>(Platform::Screen::Height())) << "on screen";
        input.Tap(centre);
        EXPECT_TRUE(IsOn(*c.toggle));
        ASSERT_TRUE(run->WaitUntil([&] { return Calls("POST", c.address) == 1; }));
        // The second tap on the same spot takes the choice back, so the DELETE is seen too and the
        // title ends without the mark.
        input.Tap(centre);
        EXPECT_FALSE(IsOn(*c.toggle));
        ASSERT_TRUE(run->WaitUntil([&] { return Calls("DELETE", c.address) == 1; }));
    }
}

// The reader on a small phone, whose frames are drawn.
class LikesFavoritesPictureTest : public PictureE2eTest {
protected:
    // Replaces the signed-in start of the other fixture with the small-phone start, since this one
    // compares pictures.
    void SetUp() override
    {
        StartSmallPhone();
        ASSERT_NE(run->Managers(), nullptr);
    }
};

// The reader's end rows: the like and favourite toggles of the title, the like on.
TEST_F(LikesFavoritesPictureTest, TheReadersEndRowsShowTheTogglesOfTheTitle)
{
    const json comics =
        backEnd.GetJson("/api/v2/toons/toons?filter[type]=comic&per_page=1&include=episodes", *run->Auth().Token());
    const int toonId = comics["data"][0]["id"].get<int>();
    // Likes the title on the back end before the reader opens, so the toggle can be on only
    // because the app fetched the flag.
    backEnd.PostJson(LikeAddress(toonId), *run->Auth().Token());
    ASSERT_TRUE(OpenFirstEpisodeOf("comic"));
    auto& reader = run->Managers()->Resolve<Reader::ReadPageScreenManager>();
    // The blocker's shade stays over the reader until the episode is in.
    UiBlocker& blocker = run->Get<UiBlocker>();
    ASSERT_TRUE(run->WaitUntil([&] { return !blocker.IsBlocked(); }));
    Platform::RecyclingScroller& list = *reader.Screen()->Scroller();
    Reader::ReadPageUserActionsPanel* panel = nullptr;
    ASSERT_TRUE(run->WaitUntil([&] {
        // Scrolls to the end again on each poll, because the list's size can still grow while rows
        // come in. The pointer is cleared each time so that it never refers to a cell seen only in
        // an earlier poll.
        list.SetScrollPosition(list.ScrollSize());
        panel = nullptr;
        for (auto* cell : list.ActiveCellViews())
            if (auto* found = cell->GetNode().GetComponentInChildren<Reader::ReadPageUserActionsPanel>())
                panel = found;
        return panel != nullptr;
    }));
    auto toggles = panel->GetNode().GetComponentsInChildren<Series::LikesFavoritesToggleBase>();
    ASSERT_EQ(toggles.size(), 2u);
    auto& likes = run->Managers()->Resolve<Series::LikesManager>();
    auto& favorites = run->Managers()->Resolve<Series::FavoritesManager>();
    ASSERT_TRUE(run->WaitUntil([&] { return likes.GetValue(toonId) && favorites.GetValue(toonId); }));
    // The counters show the server's counts once their refresh is in, whenever that lands.
    const json title = backEnd.GetJson("/api/v2/toons/toons/" + std::to_string(toonId), *run->Auth().Token())["data"];
    // Read after the like was posted, so the expected figure already includes it.
    const std::string likesShown = Extensions::NumbersDisplayExtensions::To1kString(title.at("likes_count").get<int>());
    const std::string favoritesShown =
        Extensions::NumbersDisplayExtensions::To1kString(title.at("favorites_count").get<int>());
    ASSERT_TRUE(run->WaitUntil([&] {
        return toggles[0]->Counter()->CounterText()->GetText() == likesShown &&
               toggles[1]->Counter()->CounterText()->GetText() == favoritesShown;
    })) << likesShown
        << " " << favoritesShown;
    // The coach marks come and go with the clock; the picture is of the rows.
    if (Platform::Node* hints = reader.Screen()->GetNode().FindInChildren("Hints"))
        hints->SetActive(false);
    run->Settle();
    EXPECT_TRUE(toggles[0]->Toggle()->IsOn());
    EXPECT_FALSE(toggles[1]->Toggle()->IsOn());
    EXPECT_FALSE(toggles[0]->Counter()->CounterText()->GetText().empty());

    int w = 0;
    int h = 0;
    // Capture reports the size through its two arguments. The check on four bytes per pixel guards
    // the iterator arithmetic below, which relies on it.
    const std::vector<std::uint8_t> frame = presenter->Capture(w, h);
    ASSERT_EQ(frame.size(), static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    // Only the panel's row: the rows around it belong to other parts.
    const Platform::Rect row = panel->GetNode().Transform().GetWorldRect();
    // World y grows upwards while the frame's rows count from the top, so the rectangle is turned
    // over: with h 640, y 100 and height 60 the row runs from 480 to 540. Rounding up at the top
    // and down at the bottom leaves out rows only partly covered, and the clamp keeps both within
    // the frame.
    const int top = std::clamp(static_cast<int>(std::ceil(h - row.y - row.height)), 0, h);
    const int bottom = std::clamp(static_cast<int>(std::floor(h - row.y)), 0, h);
    // Stops a panel that is almost wholly off screen from being compared as an empty or tiny
    // strip.
    ASSERT_GT(bottom - top, 10);
    // Copies full-width rows, so only top and bottom are needed: 60 rows of w pixels at four bytes
    // each in the example above. The cast comes first so that the product is worked out in the
    // wider type.
    const std::vector<std::uint8_t> rowPixels(frame.begin() + static_cast<std::ptrdiff_t>(top) * w * 4,
                                              frame.begin() + static_cast<std::ptrdiff_t>(bottom) * w * 4);
    Platform::Testing::ExpectFrameMatchesReference(rowPixels, w, bottom - top,
                                                   std::string(QUILLORA_SOURCE_DIR) +
                                                       "/tests/e2e/ReaderUserActionsPicture_reference.png",
                                                   "ReaderUserActionsPicture");
}

} // namespace
} // namespace Orvane::E2e
