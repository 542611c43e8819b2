/*
 * Drives the paged loader by hand: a fake client records the calls, and a test answers or fails
 * them by their index in client.calls, also out of order. An answer takes effect before Answer
 * returns, so the checks follow it directly. The fixture writes the loader's events as strings
 * into one list, which lets a test compare what was raised and in which order. Pages count from 0
 * in PageText and Answer, but from 1 in the query and the meta. The last tests run
 * LoadAllPagesAsync on the same fixture.
 */
#include "src/backend/requests/MultipageRequest.h"

#include "platform/runtime/EngineLog.h"
#include "platform/runtime/LogText.h"
#include "platform/runtime/Loop.h"
#include "src/backend/client/FakeLocalizationManager_testsupport.h"
#include "src/backend/client/NetworkException.h"
#include "src/backend/records/PaginatedResponse.h"
#include "src/backend/records/TagResource.h"
#include "src/backend/requests/FakeGameClient_testsupport.h"
#include "src/backend/requests/PaginationRequestExtensions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace Orvane::Protocol {
namespace {

using Response = PaginatedResponse<TagResource>;
using Loader = MultipageRequest<Response, TagResource>;
using Testing::FakeGameClient;

// Sends the two paging parameters and nothing else, so a test can compare the whole query string.
// The log tests expect this class name as the request type in the failure line.
class NumbersRequest final : public IPaginationRequest<Response, TagResource> {
public:
    NumbersRequest() { _endpoint = "/v1/numbers"; }
    Network::HttpMethod HttpMethod() const override { return Network::HttpMethod::Get; }
    UrlParameters GetUrlParameters() const override { return {PageParameter(), PerPageParameter()}; }
};

// A page of the list whose item at overall position i has the id ids[i].
std::string PageText(const std::vector<int>& ids, int pageIndex, int perPage, int total)
{
    nlohmann::json data = nlohmann::json::array();
    const int first = pageIndex * perPage;
    // The last page stops at total: pageIndex 2 of 45 items at 20 per page runs from 40 to 44. The
    // ids must cover the positions up to total, or at() throws.
    for (int i = first; i < first + perPage && i < total; ++i)
        data.push_back({{"id", ids.at(static_cast<std::size_t>(i))}});
    nlohmann::json meta = {{"current_page", pageIndex + 1}, {"per_page", perPage}, {"total", total}};
    // An empty page carries neither from nor to, which FindInconsistency accepts. Writing them
    // anyway would give from 1 to 0, which it refuses because to lies before from.
    if (!data.empty()) {
        meta["from"] = first + 1;
        meta["to"] = first + static_cast<int>(data.size());
    }
    return nlohmann::json{{"data", data}, {"meta", meta}}.dump();
}

std::vector<int> Ids(int count, int firstId = 1)
{
    std::vector<int> ids;
    // A negative count would become a huge size after the cast, so it is clamped to zero; the loop
    // below then adds nothing.
    ids.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        ids.push_back(firstId + i);
    return ids;
}

std::string QueryOf(const FakeGameClient::Call& call)
{
    const auto mark = call.url.find('?');
    return mark == std::string::npos ? "" : call.url.substr(mark + 1);
}

class MultipageRequestTest : public ::testing::Test {
protected:
    // The page size has to be set before Make, because creating the loader already sends page 1.
    void SetUp() override { request->perPage = 20; }

    std::shared_ptr<Loader> Make(Localization::ILocalizationManager* localization = nullptr)
    {
        // Page 1 is sent here, before the handlers below are added. Its events are not lost, since
        // the fake client leaves the call open until the test answers it.
        auto made = Loader::Create(request, client, localization);
        made->OnDataUpdated().Add([this](int index, const std::shared_ptr<TagResource>& item) {
            events.push_back("updated " + std::to_string(index) + ":" + std::to_string(item->id));
        });
        made->OnDataReset().Add([this] { events.push_back("reset"); });
        made->OnEverythingLoaded().Add([this] { events.push_back("everything"); });
        made->OnLoadingFailed().Add([this](std::exception_ptr failure) {
            // Kept as a pointer so that a test can rethrow it and check its type.
            failures.push_back(failure);
            events.push_back("failed");
        });
        return made;
    }

    std::vector<std::string> Queries() const
    {
        std::vector<std::string> queries;
        queries.reserve(client.calls.size());
        for (const auto& call : client.calls)
            queries.push_back(QueryOf(call));
        return queries;
    }

    // The first argument picks the call and pageIndex the page its body describes. The two have to
    // match, because the loader refuses a body whose from does not fit the page it asked for.
    void Answer(std::size_t call, const std::vector<int>& ids, int pageIndex, int perPage, int total)
    {
        client.Answer(call, 200, PageText(ids, pageIndex, perPage, total));
    }

    std::size_t CountOf(const std::string& event) const
    {
        return static_cast<std::size_t>(std::count(events.begin(), events.end(), event));
    }

    // Declared first, so it is destroyed after the client, the request and the recorded events.
    Platform::Loop loop{Platform::ClockMode::Manual};
    FakeGameClient client;
    std::shared_ptr<NumbersRequest> request = std::make_shared<NumbersRequest>();
    std::vector<std::string> events;
    std::vector<std::exception_ptr> failures;
};

TEST_F(MultipageRequestTest, AnIndexAskedBeforeTheSizesLoadsItsPageOnceTheyArrive)
{
    auto loader = Make();
    ASSERT_EQ(Queries(), std::vector<std::string>{"page=1&per_page=20"});
    EXPECT_EQ(loader->PerPage(), -1);

    // The sizes come from the answer, not from the request, so the page of index 25 is not known
    // yet. The ask is kept and nothing is sent for it.
    EXPECT_EQ(loader->GetOrRequestElementAt(25), nullptr);
    EXPECT_EQ(loader->GetOrRequestElementAt(26), nullptr);
    EXPECT_EQ(client.calls.size(), 1u);

    // Position i has the id 100 + i, so a check cannot mistake an index for an id.
    const auto ids = Ids(45, 100);
    Answer(0, ids, 0, 20, 45);
    // Index 25 now falls on 25 / 20 = page index 1, so page 2 goes out without another lookup, and
    // once for both indexes asked.
    EXPECT_EQ(Queries(), (std::vector<std::string>{"page=1&per_page=20", "page=2&per_page=20"}));
    EXPECT_EQ(loader->PerPage(), 20);
    EXPECT_EQ(loader->Total(), 45);
    // One reset and 20 updates. The reset comes first, so a listener can drop its old items before
    // the new ones arrive.
    ASSERT_EQ(events.size(), 21u);
    EXPECT_EQ(events.front(), "reset");
    EXPECT_EQ(events[1], "updated 0:100");
    EXPECT_EQ(events.back(), "updated 19:119");

    Answer(1, ids, 1, 20, 45);
    ASSERT_NE(loader->GetOrRequestElementAt(25), nullptr);
    EXPECT_EQ(loader->GetOrRequestElementAt(25)->id, 125);
    EXPECT_EQ(loader->GetOrRequestElementAt(39)->id, 139);
    EXPECT_EQ(client.calls.size(), 2u);
    // Pages 1 and 2 cover 40 of the 45 items; page 3 was not asked for.
    EXPECT_FALSE(loader->IsEverythingLoaded());
}

TEST_F(MultipageRequestTest, AsksWithinOnePageInFlightSendOneRequestAndIndexesPastTheEndSendNone)
{
    auto loader = Make();
    Answer(0, Ids(45), 0, 20, 45);

    // Indexes 21 and 39 both lie on page index 1, so the second lookup finds the page already in
    // flight. Index 45 is the first one past the end of 45 items.
    EXPECT_EQ(loader->GetOrRequestElementAt(21), nullptr);
    EXPECT_EQ(loader->GetOrRequestElementAt(39), nullptr);
    EXPECT_EQ(loader->GetOrRequestElementAt(45), nullptr);
    EXPECT_EQ(loader->GetOrRequestElementAt(1000), nullptr);
    EXPECT_EQ(loader->GetOrRequestElementAt(-1), nullptr);
    EXPECT_EQ(Queries(), (std::vector<std::string>{"page=1&per_page=20", "page=2&per_page=20"}));
}

TEST_F(MultipageRequestTest, TheLastPageCompletesTheListOnce)
{
    auto loader = Make();
    const auto ids = Ids(45);
    Answer(0, ids, 0, 20, 45);
    // Index 44 opens call 1 for page 3 and index 20 opens call 2 for page 2, so the calls are not
    // in page order.
    loader->GetOrRequestElementAt(44);
    loader->GetOrRequestElementAt(20);
    ASSERT_EQ(client.calls.size(), 3u);
    // The last page arrives while page 2 is still open. The list may count as complete only when
    // no page is left, not when its final page is in.
    Answer(1, ids, 2, 20, 45);
    EXPECT_EQ(CountOf("everything"), 0u);
    Answer(2, ids, 1, 20, 45);
    EXPECT_EQ(CountOf("everything"), 1u);
    EXPECT_EQ(events.back(), "everything");
    EXPECT_TRUE(loader->IsEverythingLoaded());

    // Already complete: nothing is sent, nothing raised.
    events.clear();
    loader->LoadEverything();
    EXPECT_EQ(client.calls.size(), 3u);
    EXPECT_TRUE(events.empty());
}

TEST_F(MultipageRequestTest, AnEmptyListIsCompleteAtItsFirstAnswer)
{
    auto loader = Make();
    Answer(0, {}, 0, 20, 0);
    // There are no items to report, yet both events are raised, so a listener waiting for the end
    // of loading is not left hanging.
    EXPECT_EQ(events, (std::vector<std::string>{"reset", "everything"}));
    EXPECT_EQ(loader->GetOrRequestElementAt(0), nullptr);
    EXPECT_EQ(client.calls.size(), 1u);
}

TEST_F(MultipageRequestTest, ARepeatedIdStartsTheListOverWithoutReportingThePage)
{
    auto loader = Make();
    std::vector<int> ids = Ids(45);
    Answer(0, ids, 0, 20, 45);
    loader->GetOrRequestElementAt(20);
    events.clear();

    ids[25] = 3; // already on page 1
    // Position 25 repeats the id of position 2. The whole page is refused, so the good items ahead
    // of the repeat raise no update either. The sizes are forgotten as well, which is why PerPage
    // falls back to -1 and page 1 is sent again as call 2.
    Answer(1, ids, 1, 20, 45);
    EXPECT_EQ(events, std::vector<std::string>{"reset"});
    EXPECT_EQ(loader->PerPage(), -1);
    ASSERT_EQ(client.calls.size(), 3u);
    EXPECT_EQ(QueryOf(client.calls[2]), "page=1&per_page=20");

    // The fresh page 1 is accepted: its ids do not clash with those handled before the reset.
    Answer(2, Ids(45), 0, 20, 45);
    EXPECT_EQ(loader->GetOrRequestElementAt(3)->id, 4);
}

TEST_F(MultipageRequestTest, AListThatAlwaysRepeatsAnIdFailsAfterThreeRestarts)
{
    auto loader = Make();
    std::vector<int> ids(40, 7); // every item has the same id
    // Three is MaxRepeatedResets. Each round answers the newest call with a page that repeats its
    // own id, and page 1 is sent once more, which makes 1 + 3 = 4 calls. The fourth refusal in a
    // row is then reported as a failure instead of a restart.
    for (int round = 0; round < 3; ++round) {
        Answer(client.calls.size() - 1, ids, 0, 20, 40);
        ASSERT_TRUE(failures.empty()) << "round " << round;
    }
    ASSERT_EQ(client.calls.size(), 4u);
    Answer(3, ids, 0, 20, 40);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_THROW(std::rethrow_exception(failures[0]), PageLoadingException);
    EXPECT_EQ(client.calls.size(), 4u);
    EXPECT_EQ(loader->GetOrRequestElementAt(0), nullptr);
    EXPECT_EQ(client.calls.size(), 4u) << "a failed page is not re-sent by a lookup";
}

TEST_F(MultipageRequestTest, ARetryResendsOnlyTheFaultedPages)
{
    auto loader = Make();
    // 65 items at 20 per page make four pages, so the lookups below open calls 1, 2 and 3 for
    // pages 2, 3 and 4.
    const auto ids = Ids(65);
    Answer(0, ids, 0, 20, 65);
    loader->GetOrRequestElementAt(20);
    loader->GetOrRequestElementAt(40);
    loader->GetOrRequestElementAt(60);
    ASSERT_EQ(client.calls.size(), 4u);
    client.Fail(1, 500);
    Answer(2, ids, 2, 20, 65);
    client.Fail(3, -1);
    ASSERT_EQ(failures.size(), 2u);
    // A lookup on a faulted page returns null and sends nothing; the page waits for a retry.
    EXPECT_EQ(loader->GetOrRequestElementAt(25), nullptr);
    EXPECT_EQ(client.calls.size(), 4u);

    client.reload.Invoke();
    ASSERT_EQ(client.calls.size(), 6u);
    std::vector<std::string> resent{QueryOf(client.calls[4]), QueryOf(client.calls[5])};
    // The order in which faulted pages are sent again is not fixed here, so the queries are sorted
    // before comparing, and the answers below first look up which page each call asked for.
    std::sort(resent.begin(), resent.end());
    EXPECT_EQ(resent, (std::vector<std::string>{"page=2&per_page=20", "page=4&per_page=20"}));

    Answer(4, ids, QueryOf(client.calls[4]) == "page=2&per_page=20" ? 1 : 3, 20, 65);
    Answer(5, ids, QueryOf(client.calls[5]) == "page=2&per_page=20" ? 1 : 3, 20, 65);
    EXPECT_TRUE(loader->IsEverythingLoaded());
    EXPECT_EQ(CountOf("everything"), 1u);
}

TEST_F(MultipageRequestTest, ANewTotalDropsTheOtherPagesAndTheirLateAnswers)
{
    auto loader = Make();
    Answer(0, Ids(60), 0, 20, 60);
    loader->GetOrRequestElementAt(20);
    loader->GetOrRequestElementAt(40);
    ASSERT_EQ(client.calls.size(), 3u);
    events.clear();

    // The total changes from 60 to 70, so the pages loaded or in flight under the old total are
    // dropped. Unlike a page with a repeated id, the page that brought the news is kept: its first
    // item, position 40 with id 41, is reported right after the reset.
    Answer(2, Ids(70), 2, 20, 70);
    EXPECT_EQ(loader->Total(), 70);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "reset");
    EXPECT_EQ(events[1], "updated 40:41");
    EXPECT_EQ(loader->GetOrRequestElementAt(0), nullptr) << "page 1 was dropped";
    ASSERT_EQ(client.calls.size(), 4u);

    events.clear();
    // These figures agree with the new total of 70, so the page is ignored only because its call
    // was sent before the reset.
    Answer(1, Ids(70), 1, 20, 70);
    EXPECT_TRUE(events.empty()) << "the answer of a dropped page is ignored";
    EXPECT_EQ(loader->GetOrRequestElementAt(25), nullptr);
}

TEST_F(MultipageRequestTest, FollowsTheLanguageAndIgnoresPagesOfTheOldOne)
{
    Testing::FakeLocalizationManager localization;
    // The code is set before Make, since the loader copies it into the request when it is created.
    localization.code = "de";
    auto loader = Make(&localization);
    EXPECT_EQ(request->Locale(), std::optional<std::string>("de"));

    // The language is already de, so neither a reset nor a new call may follow.
    localization.languageChanged.Invoke("de");
    EXPECT_EQ(client.calls.size(), 1u);
    EXPECT_TRUE(events.empty());

    localization.languageChanged.Invoke("fr");
    EXPECT_EQ(events, std::vector<std::string>{"reset"});
    ASSERT_EQ(client.calls.size(), 2u);
    EXPECT_THAT(client.calls[1].headers, ::testing::Contains(RequestHeader{"X-Locale", "fr"}));

    // Call 0 was sent for de and call 1 for fr. The two lists use different ids, so the id 50 at
    // index 0 proves which answer was taken.
    Answer(0, Ids(10), 0, 20, 10);
    EXPECT_EQ(events, std::vector<std::string>{"reset"}) << "the page of the old language is ignored";
    Answer(1, Ids(10, 50), 0, 20, 10);
    EXPECT_EQ(loader->GetOrRequestElementAt(0)->id, 50);

    // Disposal ends the link to the language: the change to es sends nothing.
    loader->Dispose();
    localization.languageChanged.Invoke("es");
    EXPECT_EQ(client.calls.size(), 2u);
}

TEST_F(MultipageRequestTest, KeepsALocaleItsOwnerSet)
{
    Testing::FakeLocalizationManager localization;
    // The locale is set before the loader exists, and the loader must leave it alone although it
    // is given a localization manager.
    request->SetLocale("pt-BR");
    auto loader = Make(&localization);
    EXPECT_EQ(request->Locale(), std::optional<std::string>("pt-BR"));
}

TEST_F(MultipageRequestTest, InconsistentFiguresFailThePageAndLeaveItUnloaded)
{
    struct Case {
        const char* name;
        std::string body;
    };
    // The meta is passed in apart from the item count, so a case can make the two contradict each
    // other.
    auto page = [](nlohmann::json meta, int items) {
        nlohmann::json data = nlohmann::json::array();
        for (int i = 0; i < items; ++i)
            data.push_back({{"id", i + 1}});
        return nlohmann::json{{"data", data}, {"meta", meta}}.dump();
    };
    // These bodies answer page 1. The range 21 to 40 of 50 would be right for page 2 and is
    // refused only for its place. In the last case the figures agree, 1 to 2 of 2 with two
    // entries, so the null entry alone has to fail the page.
    const std::vector<Case> cases = {
        {"per_page 0", page({{"per_page", 0}, {"total", 5}, {"from", 1}, {"to", 5}}, 5)},
        {"per_page 0 without items", page({{"per_page", 0}, {"total", 5}}, 0)},
        {"negative per_page", page({{"per_page", -20}, {"total", 5}, {"from", 1}, {"to", 5}}, 5)},
        {"negative total", page({{"per_page", 20}, {"total", -5}}, 0)},
        {"to before from", page({{"per_page", 20}, {"total", 5}, {"from", 3}, {"to", 1}}, 5)},
        {"from below 1", page({{"per_page", 20}, {"total", 5}, {"from", 0}, {"to", 4}}, 5)},
        {"to past total", page({{"per_page", 20}, {"total", 5}, {"from", 1}, {"to", 9}}, 9)},
        {"more than per_page", page({{"per_page", 2}, {"total", 5}, {"from", 1}, {"to", 5}}, 5)},
        {"not where the page starts", page({{"per_page", 20}, {"total", 50}, {"from", 21}, {"to", 40}}, 20)},
        {"fewer items than announced", page({{"per_page", 20}, {"total", 20}, {"from", 1}, {"to", 20}}, 3)},
        {"only from", page({{"per_page", 20}, {"total", 5}, {"from", 1}}, 5)},
        {"no meta", R"({"data":[{"id":1}]})"},
        {"a null item", R"({"data":[{"id":1},null],"meta":{"per_page":20,"total":2,"from":1,"to":2}})"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A client of its own for each case, so call 0 is page 1 and the call counts start from
        // nothing.
        FakeGameClient fresh;
        auto loader = Loader::Create(std::make_shared<NumbersRequest>(), fresh);
        std::vector<std::exception_ptr> failed;
        int updates = 0;
        loader->OnLoadingFailed().Add([&](std::exception_ptr failure) { failed.push_back(failure); });
        loader->OnDataUpdated().Add([&](int, const std::shared_ptr<TagResource>&) { ++updates; });

        fresh.Answer(0, 200, test.body);
        ASSERT_EQ(failed.size(), 1u);
        EXPECT_THROW(std::rethrow_exception(failed[0]), PageLoadingException);
        // The page is judged as a whole before its items are handed out, so a refused page must
        // not have reported some of them.
        EXPECT_EQ(updates, 0);
        EXPECT_FALSE(loader->IsEverythingLoaded());
        EXPECT_EQ(loader->GetOrRequestElementAt(0), nullptr);

        fresh.reload.Invoke();
        EXPECT_EQ(fresh.calls.size(), 2u) << "the page counts as faulted and is sent again";
    }
}

TEST_F(MultipageRequestTest, LoadEverythingResendsAFaultedMiddlePageAndWalksOn)
{
    auto loader = Make();
    const auto ids = Ids(50);
    Answer(0, ids, 0, 20, 50);
    loader->GetOrRequestElementAt(20);
    client.Fail(1, 503);
    ASSERT_EQ(client.calls.size(), 2u);

    // Unlike a lookup, LoadEverything sends a faulted page again without waiting for the user's
    // retry.
    loader->LoadEverything();
    ASSERT_EQ(client.calls.size(), 3u);
    EXPECT_EQ(QueryOf(client.calls[2]), "page=2&per_page=20");
    // The walk goes one page at a time: page 3 is sent only once page 2 has arrived.
    Answer(2, ids, 1, 20, 50);
    ASSERT_EQ(client.calls.size(), 4u);
    EXPECT_EQ(QueryOf(client.calls[3]), "page=3&per_page=20");
    Answer(3, ids, 2, 20, 50);
    EXPECT_TRUE(loader->IsEverythingLoaded());
}

TEST_F(MultipageRequestTest, APageInFlightStillArrivesAfterDisposalAndTheOwnersEnd)
{
    auto loader = Make();
    // The test gives up its only pointer, so the call in flight has to keep the loader alive.
    // Disposal stops retries, not the answer already on its way.
    loader->Dispose();
    loader.reset();

    client.reload.Invoke();
    EXPECT_EQ(client.calls.size(), 1u);
    Answer(0, Ids(3), 0, 20, 3);
    EXPECT_EQ(events, (std::vector<std::string>{"reset", "updated 0:1", "updated 1:2", "updated 2:3", "everything"}));
}

TEST_F(MultipageRequestTest, LogsAFailedPageByItsKind)
{
    struct Case {
        int status;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {-1, "[MultipageRequest] No internet error: Page loading task has faulted. Page index: 0, request type: "
             "NumbersRequest, exception:\nfailed"},
        {500, "[MultipageRequest] Page loading task has faulted with a network error. Status code: 500. Page index: 0, "
              "request type: NumbersRequest, exception:\nfailed"},
    };
    for (const Case& test : cases) {
        // Declared before the callback that writes to it, so it is destroyed after it. The
        // callback is added before the call fails, because the line is logged while Fail runs.
        std::vector<std::string> lines;
        auto logged = Platform::EngineLog::AddCallback(
            [&](const std::string& message, const std::string&, Platform::LogType) { lines.push_back(message); });
        FakeGameClient fresh;
        auto loader = Loader::Create(std::make_shared<NumbersRequest>(), fresh);
        fresh.Fail(0, test.status);
        EXPECT_THAT(lines, ::testing::Contains(std::string(test.expected)));
    }

    std::vector<std::string> lines;
    auto logged = Platform::EngineLog::AddCallback(
        [&](const std::string& message, const std::string&, Platform::LogType) { lines.push_back(message); });
    FakeGameClient fresh;
    auto loader = Loader::Create(std::make_shared<NumbersRequest>(), fresh);
    // The call succeeds but its figures do not, so the failure is no NetworkException and the line
    // has no status code. Only the start is compared, as the reason goes on after per_page 0.
    fresh.Answer(0, 200, R"({"data":[],"meta":{"per_page":0,"total":4}})");
    EXPECT_THAT(lines,
                ::testing::Contains(::testing::StartsWith(
                    "[MultipageRequest] Page loading task has faulted. Page index: 0, request type: NumbersRequest, "
                    "exception:\nInconsistent page: per_page 0")));
}

TEST_F(MultipageRequestTest, ALongErrorBodyIsCappedInTheFailureLine)
{
    std::vector<std::string> lines;
    auto logged = Platform::EngineLog::AddCallback(
        [&](const std::string& message, const std::string&, Platform::LogType) { lines.push_back(message); });
    FakeGameClient fresh;
    auto loader = Loader::Create(std::make_shared<NumbersRequest>(), fresh);
    const std::string body = "{\"message\": \"" + std::string(30000, 'x') + "\"}";
    fresh.Fail(0, 500, body);

    // Other lines may be logged for the same failure, so the one wanted is searched for by its
    // text.
    const auto line = std::find_if(lines.begin(), lines.end(), [](const std::string& text) {
        return text.find("Page loading task has faulted with a network error") != std::string::npos;
    });
    ASSERT_NE(line, lines.end());
    // The extra 200 characters leave room for the text before the exception and for the note on
    // the full length. That note counts the uncut body: 13 + 30000 + 2 = 30015 characters.
    EXPECT_LT(line->size(), Platform::LoggedTextLimit + 200);
    EXPECT_TRUE(line->ends_with("... (" + std::to_string(body.size()) + " characters)"))
        << line->substr(line->size() - 60);
}

TEST_F(MultipageRequestTest, LoadAllPagesStartsOverAfterAResetAndFinishes)
{
    auto task = PaginationRequestExtensions::LoadAllPagesAsync<Response, TagResource>(request, client);
    std::vector<int> ids = Ids(30);
    Answer(0, ids, 0, 20, 30);
    // No lookup was made: LoadAllPagesAsync walks on to page 2 by itself.
    ASSERT_EQ(client.calls.size(), 2u);
    std::vector<int> repeating = ids;
    // Id 1 already stands at position 0, so page 2 causes a reset. The task has to stay open
    // through it, and the walk begins again at page 1.
    repeating[25] = 1;
    Answer(1, repeating, 1, 20, 30);
    ASSERT_FALSE(task.IsCompleted());
    ASSERT_EQ(client.calls.size(), 3u);
    Answer(2, ids, 0, 20, 30);
    ASSERT_EQ(client.calls.size(), 4u);
    Answer(3, ids, 1, 20, 30);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    ASSERT_EQ(task.GetResult().size(), 30u);
    EXPECT_EQ(task.GetResult()[29]->id, 30);
}

TEST_F(MultipageRequestTest, LoadAllPagesFailsOnAListThatKeepsChanging)
{
    auto task = PaginationRequestExtensions::LoadAllPagesAsync<Response, TagResource>(request, client);
    // Each answer raises the total by one, so the list never settles and the loader has to give
    // up. The limit of 40 calls ends the loop if it does not.
    for (int total = 30; !task.IsCompleted() && client.calls.size() < 40; ++total) {
        const std::size_t call = client.calls.size() - 1;
        // A query that is not for page 1 is answered as page 2, which is enough while the total
        // stays within 21 to 40.
        const bool firstPage = QueryOf(client.calls[call]) == "page=1&per_page=20";
        Answer(call, Ids(total), firstPage ? 0 : 1, 20, total);
    }
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.GetResult(), PageLoadingException);
}

TEST_F(MultipageRequestTest, LoadAllPagesGivesTheFirstFailure)
{
    auto task = PaginationRequestExtensions::LoadAllPagesAsync<Response, TagResource>(request, client);
    Answer(0, Ids(30), 0, 20, 30);
    client.Fail(1, 500);
    ASSERT_TRUE(task.IsFaulted());
    try {
        task.GetResult();
        // Reached only if GetResult returns instead of throwing. The exception is caught by hand
        // because its status code is checked too.
        FAIL();
    } catch (const Network::NetworkException& exception) {
        EXPECT_EQ(exception.statusCode, 500);
    }
    client.reload.Invoke();
    EXPECT_EQ(client.calls.size(), 2u) << "a user's retry does not reach a finished load";
}

} // namespace
} // namespace Orvane::Protocol
