/*
 * Checks the exact parameter lists for titles, episodes and web views, and the "screen_open"
 * events that carry them. The collecting tests build records with Tag and Title, call the static
 * collectors and compare key, value and order. The screen tests send through RecordingController,
 * which stores each event as it arrives, while one test goes through the real pipeline of the
 * harness to the SDK to see the common parameters added.
 */
#include "src/engagement/ContentEpisodeParameters.h"

#include "src/backend/records/EpisodeAccessData.h"
#include "src/backend/records/EpisodeResource.h"
#include "src/backend/records/ToonResource.h"
#include "src/engagement/AnalyticsHarness_testsupport.h"
#include "src/engagement/IAnalyticsController.h"
#include "src/engagement/ScreenIdAnalyticsController.h"

#include <gtest/gtest.h>

namespace Orvane::Analytics {
namespace {

// Owns copies of the name and the parameters, because SendEvent only gets a view and a reference,
// which may be gone by the time a test looks.
struct Sent {
    std::string name;
    AnalyticsOptions options;
    bool isClear;
    std::vector<EventParameter> parameters;
};

// Stands in for the analytics entry point and keeps events in the order of the calls. The using
// declaration is needed because the override would otherwise hide the base class's other SendEvent
// overloads.
class RecordingController : public IAnalyticsController {
public:
    using IAnalyticsController::SendEvent;
    void SendEvent(std::string_view name, AnalyticsOptions options, bool isClear,
                   const std::vector<EventParameter>& parameters) override
    {
        sent.push_back({std::string(name), options, isClear, parameters});
    }
    std::vector<Sent> sent;
};

// The type is the record's own text, such as "genre" or "generic", so the tests also cover how
// that text is matched to a tag type.
std::shared_ptr<Protocol::TagResource> Tag(const char* semanticId, const char* type)
{
    auto tag = std::make_shared<Protocol::TagResource>();
    tag->semanticId = semanticId;
    tag->type = type;
    return tag;
}

// Everything but the type and the tags is fixed, so the tests can expect the same id, name and
// time throughout. Passing nullopt gives a title without a tag list, which is not the same input
// as an empty list.
std::shared_ptr<Protocol::ToonResource> Title(const char* type, Protocol::RecordList<Protocol::TagResource> tags)
{
    auto toon = std::make_shared<Protocol::ToonResource>();
    toon->id = 31;
    toon->type = type;
    toon->title = "Night Market";
    toon->semanticId = "night-market";
    toon->storyGroupId = "sg-7";
    toon->releasedAt = 1'700'000'000;
    toon->tags = std::move(tags);
    return toon;
}

// The same instant as the 1'700'000'000 seconds that Title sets.
const DateTime Released(2023, 11, 14, 22, 13, 20, 0, DateTimeKind::Utc);

TEST(ContentEpisodeParameters, ATitleInItsFixedOrderWithGenresAndTagsJoined)
{
    // The two genres are split by other tags to show that joining keeps their order, and the
    // "content_type" tag must appear in neither joined text.
    const auto toon = Title("comic", std::vector{Tag("romance", "genre"), Tag("webtoon", "content_type"),
                                                 Tag("weekly", "generic"), Tag("drama", "genre")});
    std::vector<EventParameter> parameters;
    ContentEpisodeParameters::CollectContentParameters(*toon, parameters);
    const std::vector<EventParameter> expected{{"content_id", 31},
                                               {"content_type", "toon"},
                                               {"content_name", "Night Market"},
                                               {"semantic_id", "night-market"},
                                               {"content_genre", "romance;drama"},
                                               {"content_tag", "weekly"},
                                               {"released_at", Released},
                                               {"story_group_id", "sg-7"}};
    EXPECT_EQ(parameters, expected);
}

// Separates a row that is absent from one that is present but empty. No tag list and an empty one
// both drop the two tag rows, while a single tag of one type leaves the other row as an empty
// text. "Comic" with a capital shows that only the exact "comic" is renamed.
TEST(ContentEpisodeParameters, TagsTypesAndMissingValues)
{
    struct Case {
        const char* type;
        Protocol::RecordList<Protocol::TagResource> tags;
        const char* contentType;
        std::optional<std::string> genre;
        std::optional<std::string> tag;
    };
    const std::vector<Case> cases{
        {"novel", std::nullopt, "novel", std::nullopt, std::nullopt},
        {"show", std::vector<std::shared_ptr<Protocol::TagResource>>{}, "show", std::nullopt, std::nullopt},
        {"audio", std::vector{Tag("weekly", "generic")}, "audio", "", "weekly"},
        {"Comic", std::vector{Tag("drama", "genre")}, "Comic", "drama", ""},
    };
    for (const Case& c : cases) {
        const auto toon = Title(c.type, c.tags);
        toon->storyGroupId.clear();
        toon->releasedAt.reset();
        std::vector<EventParameter> parameters;
        ContentEpisodeParameters::CollectContentParameters(*toon, parameters);
        // Looks rows up by key, because their positions shift when the tag rows are missing. A key
        // that at() can't find throws, which fails the test.
        std::map<std::string, EventValue> byKey;
        for (const EventParameter& parameter : parameters)
            byKey[parameter.key] = parameter.value;
        EXPECT_EQ(byKey.at("content_type"), EventValue(c.contentType)) << c.type;
        // Comparing optionals keeps the two cases apart: nullopt for no row, "" for a row without
        // genres.
        EXPECT_EQ(byKey.count("content_genre") ? std::optional(*byKey.at("content_genre").ToText()) : std::nullopt,
                  c.genre)
            << c.type;
        EXPECT_EQ(byKey.count("content_tag") ? std::optional(*byKey.at("content_tag").ToText()) : std::nullopt, c.tag)
            << c.type;
        EXPECT_EQ(byKey.count("released_at"), 0u) << "no release time, no parameter";
        EXPECT_TRUE(byKey.at("story_group_id").IsNull());
    }
}

// The title and the episode have different semantic ids and release times, so the expected list
// shows which record each value came from.
TEST(ContentEpisodeParameters, AnEpisodeReportsItsOwnSemanticIdAndReleaseThenAccessAndVersion)
{
    Protocol::EpisodeResource episode;
    episode.id = 501;
    episode.number = 4;
    episode.semanticId = "night-market-4";
    // This is 9 March 2024, 16:00:00 UTC, while the title keeps its time in November 2023.
    episode.releasedAt = 1'710'000'000;
    episode.toon = Title("comic", std::nullopt);
    Protocol::EpisodeAccessData access;
    access.isFree = true;

    std::vector<EventParameter> parameters;
    ContentEpisodeParameters::CollectContentParameters(episode, access, 12, parameters);
    const std::vector<EventParameter> expected{{"content_id", 31},
                                               {"content_type", "toon"},
                                               {"content_name", "Night Market"},
                                               {"semantic_id", "night-market-4"},
                                               {"released_at", DateTime(2024, 3, 9, 16, 0, 0, 0, DateTimeKind::Utc)},
                                               {"story_group_id", "sg-7"},
                                               {"episode_id", 501},
                                               {"episode_number", 4},
                                               {"content_version", 12},
                                               {"content_access_type", "free"}};
    EXPECT_EQ(parameters, expected);

    parameters.clear();
    // The explicit time wins over the episode's own 1'710'000'000.
    ContentEpisodeParameters::CollectContentParameters(episode, parameters, 1'700'000'000);
    // Index 4 holds the release time because this title has no tags: id, type, name and semantic
    // id take 0 to 3.
    EXPECT_EQ(parameters[4], EventParameter("released_at", Released));
}

TEST(ScreenIdAnalyticsController, ScreenOpenPutsTheScreenIdFirstAndAsksForTheCommonParameters)
{
    RecordingController controller;
    ScreenIdAnalyticsController::SendScreenOpenAnalytics(controller, "newsletter");
    const auto toon = Title("novel", std::nullopt);
    ScreenIdAnalyticsController::SendScreenOpenAnalytics(controller, "novel_page", *toon);
    ScreenIdAnalyticsController::SendScreenAnalytics(controller, {{"screen_id", "search"}});

    // Stops the test on a wrong count, since the checks below index into the list.
    ASSERT_EQ(controller.sent.size(), 3u);
    for (const Sent& sent : controller.sent) {
        EXPECT_EQ(sent.name, "screen_open");
        EXPECT_EQ(sent.options, AnalyticsOptions::All);
        EXPECT_FALSE(sent.isClear);
    }
    EXPECT_EQ(controller.sent[0].parameters, (std::vector<EventParameter>{{"screen_id", "newsletter"}}));
    // Seven is the screen id plus six title rows: id, type, name, semantic id, release time and
    // story group. The two tag rows are missing because the title has no tags.
    ASSERT_EQ(controller.sent[1].parameters.size(), 7u);
    EXPECT_EQ(controller.sent[1].parameters[0], EventParameter("screen_id", "novel_page"));
    EXPECT_EQ(controller.sent[1].parameters[1], EventParameter("content_id", 31));
    // A list handed over ready-made goes out as it is, with no second screen_id.
    EXPECT_EQ(controller.sent[2].parameters, (std::vector<EventParameter>{{"screen_id", "search"}}));
}

TEST(ScreenIdAnalyticsController, NewsletterThroughThePipelineCarriesTheCommonParameters)
{
    Testing::AnalyticsHarness harness;
    // The account brings registered_at, which makes ten common rows where a harness without an
    // account has nine.
    harness.SetAccount(5);
    ASSERT_TRUE(harness.Start());
    ScreenIdAnalyticsController::SendScreenOpenAnalytics(*harness.analytics, "newsletter");
    ASSERT_EQ(harness.sdk.analytics.events.size(), 1u);
    const auto& parameters = harness.sdk.analytics.events[0].parameters;
    EXPECT_EQ(parameters.at("screen_id"), Platform::Sdk::AnalyticsValue(std::string("newsletter")));
    // No headers were received, so country, session_id and cf_ray_id are not among the ten.
    EXPECT_EQ(parameters.size(), 1u + 10u) << "screen_id and the ten common parameters without headers";
}

TEST(WebViewAnalyticsExtensions, AppendsUrlScreenAndSourceInThisOrder)
{
    // Starts with an entry to show that the helper adds behind what the list already holds.
    std::vector<EventParameter> parameters{{"bot_id", 3}};
    WebViewAnalyticsExtensions::AppendWebViewParams(parameters, "https://community.example/bots", "all_bots_page",
                                                    "carousel");
    EXPECT_EQ(parameters, (std::vector<EventParameter>{{"bot_id", 3},
                                                       {"webview_url", "https://community.example/bots"},
                                                       {"screen_id", "all_bots_page"},
                                                       {"webview_open_source", "carousel"}}));
}

} // namespace
} // namespace Orvane::Analytics
