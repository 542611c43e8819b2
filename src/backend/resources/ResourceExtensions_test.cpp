/*
 * Checks the static helpers that read covers, types, locales, tags, coins, colours and durations
 * out of back end records. The records are built in memory or parsed from short JSON strings, so
 * no server is involved. Table-driven tests attach the case's name or input to their expectations,
 * which tells failures apart. Where a helper reports bad input, a LogLines object catches the
 * engine log's messages, and its scope decides which calls are counted.
 */
#include "src/backend/records/SliceMediaResource.h"
#include "src/backend/resources/AudioDurationDtoExtensions.h"
#include "src/backend/resources/CoverTypeExtensions.h"
#include "src/backend/resources/EpisodeMetaDataExtensions.h"
#include "src/backend/resources/EpisodeResourceExtensions.h"
#include "src/backend/resources/MediaResourceExtensions.h"
#include "src/backend/resources/SkuResourceExtensions.h"
#include "src/backend/resources/TagResourceExtensions.h"
#include "src/backend/resources/ToonResourceExtensions.h"
#include "src/core/json/JsonMapper.h"

#include "platform/runtime/EngineLog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Orvane::Protocol {
namespace {

// An empty url, the default, leaves the choice to the size map; a filled one beats the sizes.
MediaResource Media(std::string collection, Json::OrderedMap<std::string, std::string> urls, std::string url = {})
{
    MediaResource media;
    media.collection = std::move(collection);
    media.urls = std::move(urls);
    media.url = std::move(url);
    return media;
}

// Collects the text of messages logged while the object lives, whatever their type. The callback
// holds this, so an instance must stay where it was built. lines is declared before the
// subscription, so it exists before the first message can arrive and outlives the subscription on
// destruction.
class LogLines {
public:
    LogLines()
        : _subscription(Platform::EngineLog::AddCallback(
              [this](const std::string& message, const std::string&, Platform::LogType) { lines.push_back(message); }))
    {
    }
    std::vector<std::string> lines;

private:
    Platform::Subscription _subscription;
};

TEST(MediaResourceExtensionsTest, ChoosesTheNearestSizeAndTheEarlierOfATie)
{
    struct Case {
        const char* name;
        MediaResource media;
        int preferred;
        std::optional<std::string> expected;
    };
    // Distance decides: for 1024, 1078 is 54 away and 452 is 572 away, so "b" wins. For 450, 400
    // and 500 are both 50 away and the first listed is kept. Keys tolerate blanks and a sign, so "
    // +450 w" reads as 450, but a key without a number or with stray letters is dropped, which
    // leaves 800 as the only choice for 100.
    const std::vector<Case> cases = {
        {"nearer", Media("c", {{"452w", "a"}, {"1078w", "b"}}), 1024, "b"},
        {"tie goes to the earlier", Media("c", {{"400w", "a"}, {"500w", "b"}}), 450, "a"},
        {"exact", Media("c", {{"400w", "a"}, {"500w", "b"}}), 500, "b"},
        {"single address wins", Media("c", {{"1024w", "b"}}, "single"), 1024, "single"},
        {"blanks and sign", Media("c", {{" +450 w", "a"}, {"-3w", "b"}}), 450, "a"},
        {"malformed keys skipped", Media("c", {{"", "x"}, {"w", "y"}, {"12ax", "z"}, {"9x9w", "q"}, {"800w", "b"}}),
         100, "b"},
        {"only malformed keys", Media("c", {{"bigw", "x"}}), 100, std::nullopt},
        {"no addresses", Media("c", {}), 100, std::nullopt},
    };
    for (const Case& test : cases)
        EXPECT_EQ(MediaResourceExtensions::GetCoverUrl(&test.media, test.preferred), test.expected) << test.name;
    EXPECT_EQ(MediaResourceExtensions::GetCoverUrl(nullptr, 100), std::nullopt);
}

TEST(MediaResourceExtensionsTest, TheAnswersOrderOfSizesSettlesATie)
{
    // Listed first in the answer although sorted last: it must win the tie.
    const MediaResource built = Media("c", {{"500w", "b"}, {"400w", "a"}});
    EXPECT_EQ(MediaResourceExtensions::GetCoverUrl(&built, 450), "b");

    // Parsing has to keep the listed order too, and writing the map back shows the whole sequence:
    // keys sorted as text would put 1078w first, and a sort by number would put 400w first.
    const auto read = Json::JsonMapper::FromJson<MediaResource>(
        R"({"collection": "c", "urls": {"500w": "b", "400w": "a", "1078w": "c"}})");
    EXPECT_EQ(MediaResourceExtensions::GetCoverUrl(&read, 450), "b");
    EXPECT_EQ(Json::JsonMapper::ToJson(read.urls), R"({"500w":"b","400w":"a","1078w":"c"})");

    const auto strip = Json::JsonMapper::FromJson<SliceMediaResource>(R"({"urls": {"900w": "x", "800w": "y"}})");
    EXPECT_EQ(Json::JsonMapper::ToJson(strip.urls), R"({"900w":"x","800w":"y"})");
}

TEST(MediaResourceExtensionsTest, FindsCollectionsByCoverKindAndLogsAMissingOne)
{
    const ValueList<MediaResource> media = std::vector<MediaResource>{
        Media("cover_vertical", {{"452w", "v452"}, {"900w", "v900"}}),
        Media("cover_horizontal", {{"1078w", "h1078"}}),
        Media("cover_vertical", {{"452w", "second"}}),
        Media("cover_video", {}),
    };
    // Without a size the kind's preferred one applies, 452 for Vertical, and the first collection
    // of the name is used, so "second" is not returned. With 1000 given, 900w is nearer than 452w.
    EXPECT_EQ(MediaResourceExtensions::GetCoverUrl(media, CoverType::Vertical, true), "v452");
    EXPECT_EQ(MediaResourceExtensions::GetCoverUrl(media, CoverType::Vertical, 1000, true), "v900");
    EXPECT_EQ(MediaResourceExtensions::GetCoverUrl(media, CoverType::Horizontal, true), "h1078");
    // The check asks for the collection, not for an address in it: cover_video has no sizes and
    // still counts.
    EXPECT_TRUE(MediaResourceExtensions::HasCoverUrl(media, CoverType::Video));
    EXPECT_FALSE(MediaResourceExtensions::HasCoverUrl(media, CoverType::Sharing));
    EXPECT_FALSE(MediaResourceExtensions::HasCoverUrl(std::nullopt, CoverType::Vertical));

    LogLines log;
    // The last argument switches the log line on; the result is empty either way.
    EXPECT_EQ(MediaResourceExtensions::GetCoverUrl(media, CoverType::Sharing, false), std::nullopt);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(MediaResourceExtensions::GetCoverUrl(media, CoverType::Sharing, true), std::nullopt);
    EXPECT_THAT(log.lines,
                ::testing::ElementsAre("[MediaResourceExtensions] Collection with name sharing isn't found"));
}

TEST(CoverTypeExtensionsTest, CollectionsAndPreferredSizes)
{
    const std::vector<std::tuple<CoverType, std::string, int>> table = {
        {CoverType::Horizontal, "cover_horizontal", 1078},
        {CoverType::Vertical, "cover_vertical", 452},
        {CoverType::Sharing, "sharing", 1200},
        {CoverType::Video, "cover_video", 452},
        {CoverType::VideoHighRes, "cover_video_high_res", 1024},
        {CoverType::VerticalHighRes, "cover_vertical_high_res", 1024},
    };
    for (const auto& [type, collection, size] : table) {
        EXPECT_EQ(CoverTypeExtensions::GetCoverCollectionName(type), collection);
        EXPECT_EQ(MediaResourceExtensions::PreferredCoverSize(type), size) << collection;
    }
    EXPECT_THROW(CoverTypeExtensions::GetCoverCollectionName(static_cast<CoverType>(9)), std::invalid_argument);
}

TEST(ToonResourceExtensionsTest, TypesTagsLocalesAndCovers)
{
    ToonResource toon;
    toon.id = 12;
    toon.type = "novel";
    EXPECT_EQ(ToonResourceExtensions::GetToonTypeSingle(toon), ToonTypeSingle::Novel);
    EXPECT_EQ(ToonResourceExtensions::GetToonTypeFlags(toon), ToonTypeFlags::Novel);
    EXPECT_TRUE(ToonResourceExtensions::IsNovel(toon));
    EXPECT_FALSE(ToonResourceExtensions::IsComic(toon));
    // Type text is compared with case, so "Novel" is no known type and falls to Unknown.
    toon.type = "Novel";
    EXPECT_EQ(ToonResourceExtensions::GetToonTypeFlags(toon), ToonTypeFlags::Unknown);
    EXPECT_FALSE(ToonResourceExtensions::IsNovel(toon));

    EXPECT_EQ(ToonResourceExtensions::GetCoverUrl(nullptr, CoverType::Vertical, true), std::nullopt);
    EXPECT_EQ(ToonResourceExtensions::GetCoverUrl(&toon, CoverType::Vertical, true), std::nullopt);
    toon.media = std::vector<MediaResource>{Media("cover_vertical", {{"452w", "v"}})};
    EXPECT_EQ(ToonResourceExtensions::GetCoverUrl(&toon, CoverType::Vertical, true), "v");

    auto tag = [](std::string type, std::string semanticId) {
        auto made = std::make_shared<TagResource>();
        made->type = std::move(type);
        made->semanticId = std::move(semanticId);
        return made;
    };
    // A null entry is passed over, and "Genre" does not match "genre" because case counts. The ids
    // come back in the order of the tags.
    toon.tags = std::vector<std::shared_ptr<TagResource>>{tag("genre", "drama"), nullptr, tag("generic", "x"),
                                                          tag("Genre", "no"), tag("genre", "romance")};
    EXPECT_THAT(ToonResourceExtensions::GetTagSemanticIdByType(&toon, TagType::Genre),
                ::testing::ElementsAre("drama", "romance"));
    EXPECT_TRUE(ToonResourceExtensions::GetTags(nullptr, TagType::Genre).empty());

    LogLines log;
    EXPECT_FALSE(ToonResourceExtensions::IsLocaleSupported(toon, "en"));
    EXPECT_THAT(log.lines,
                ::testing::ElementsAre("[ToonResourceExtensions] Unable to detect if locale is supported, content "
                                       "locales is null or empty, toon id = 12"));
    toon.locales = std::vector<std::string>{"en", "de"};
    EXPECT_TRUE(ToonResourceExtensions::IsLocaleSupported(toon, "de"));
    // Titles compare locales with case, unlike episodes, where "EN" matches "en".
    EXPECT_FALSE(ToonResourceExtensions::IsLocaleSupported(toon, "EN"));
}

TEST(EpisodeResourceExtensionsTest, CoversAndLocales)
{
    EpisodeResource episode;
    episode.media = std::vector<MediaResource>{Media("cover_horizontal", {}), Media("cover_vertical", {{"452w", "a"}})};
    // An empty collection is enough for a cover to count as present, as it is for plain media
    // lists.
    EXPECT_TRUE(EpisodeResourceExtensions::HasCoverUrl(episode, CoverType::Horizontal));
    EXPECT_EQ(EpisodeResourceExtensions::GetCoverUrl(episode, CoverType::Vertical), "a");
    LogLines log;
    EXPECT_EQ(EpisodeResourceExtensions::GetCoverUrl(episode, CoverType::Sharing, 10), std::nullopt);
    EXPECT_EQ(log.lines.size(), 1u) << "a missing episode cover is logged";

    EXPECT_FALSE(EpisodeResourceExtensions::LocalesContains(nullptr, "en"));
    EXPECT_FALSE(EpisodeResourceExtensions::LocalesContains(&episode, "en"));
    episode.locales = std::vector<std::string>{"en", "pt-br"};
    // Case is ignored here, so "pt-BR" finds the stored "pt-br".
    EXPECT_TRUE(EpisodeResourceExtensions::LocalesContains(&episode, "EN"));
    EXPECT_TRUE(EpisodeResourceExtensions::LocalesContains(&episode, "pt-BR"));
    EXPECT_FALSE(EpisodeResourceExtensions::LocalesContains(&episode, "de"));
}

TEST(SkuResourceExtensionsTest, CoinsAmountAndTheEmptyAmountLine)
{
    SkuResource withCoins;
    withCoins.coinsAmount = 250;
    SkuResource zero;
    zero.coinsAmount = 0;
    SkuResource absent;
    absent.id = 7;
    absent.productId = "coins_small";

    struct Case {
        const char* name;
        const SkuResource* sku;
        bool canBeZero;
        int expected;
        bool logged;
    };
    // A null product, an absent amount and a stored zero all come out as 0. For these, canBeZero
    // alone decides whether the 0 is logged, and a real amount such as 250 is not logged even when
    // zero is not allowed.
    const std::vector<Case> cases = {
        {"amount", &withCoins, false, 250, false},       {"zero allowed", &zero, true, 0, false},
        {"zero not allowed", &zero, false, 0, true},     {"absent allowed", &absent, true, 0, false},
        {"absent not allowed", &absent, false, 0, true}, {"no product", nullptr, false, 0, true},
        {"no product allowed", nullptr, true, 0, false},
    };
    for (const Case& test : cases) {
        // A fresh collector for each case keeps one case's message out of the next count.
        LogLines log;
        EXPECT_EQ(SkuResourceExtensions::GetCoinsAmount(test.sku, test.canBeZero), test.expected) << test.name;
        EXPECT_EQ(log.lines.size(), test.logged ? 1u : 0u) << test.name;
    }

    LogLines log;
    SkuResourceExtensions::GetCoinsAmount(&absent, false);
    ASSERT_EQ(log.lines.size(), 1u);
    // Only the start of the line is fixed; the product's JSON follows, and its fields are looked
    // up one by one so their order does not matter.
    const std::string prefix = "[DefaultLogChannel] Unexpected empty value for coinsAmount, response = {";
    EXPECT_EQ(log.lines[0].substr(0, prefix.size()), prefix);
    EXPECT_THAT(log.lines[0], ::testing::HasSubstr(R"("id":7)"));
    EXPECT_THAT(log.lines[0], ::testing::HasSubstr(R"("product_id":"coins_small")"));
    // The absent amount is written as null, so the log shows that it was missing and not zero.
    EXPECT_THAT(log.lines[0], ::testing::HasSubstr(R"("coins_amount":null)"));
    EXPECT_EQ(log.lines[0].find('\n'), std::string::npos) << "the product is written on one line";
}

TEST(TagResourceExtensionsTest, DisplayTextIsTheNameInTheTagsColour)
{
    TagResource tag;
    tag.name = "Slice of life";
    tag.color = "#FFAA00";
    EXPECT_EQ(TagResourceExtensions::ToDisplayText(tag), "<color=#FFAA00>Slice of life</color>");
}

TEST(TagResourceExtensionsTest, AColourTheMarkupCannotReadGivesThePlainNameAndALogLine)
{
    // The empty text, a wrong digit count, digits that are not hex and an unknown word give the
    // plain name. A colour name and the three-digit form are kept as written inside the markup.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "Drama"},
        {"#12", "Drama"},
        {"#GGHHII", "Drama"},
        {"not a colour", "Drama"},
        {"red", "<color=red>Drama</color>"},
        {"#abc", "<color=#abc>Drama</color>"},
    };
    for (const auto& [color, expected] : cases) {
        TagResource tag;
        tag.id = 4;
        tag.name = "Drama";
        tag.color = color;
        LogLines log;
        EXPECT_EQ(TagResourceExtensions::ToDisplayText(tag), expected) << color;
        // A plain expected name means the colour was refused, so the same column also tells
        // whether one line must be logged.
        EXPECT_EQ(log.lines.size(), expected == "Drama" ? 1u : 0u) << color;
    }
}

TEST(AudioDurationDtoExtensionsTest, MinutesAndSecondsWithoutHours)
{
    // Whole hours are dropped, not carried into the minutes: 3600 gives 00:00, and 3725, which is
    // 1 h 2 min 5 s, gives 02:05. The sign is dropped as well, so -65 reads as 01:05.
    const std::vector<std::pair<int, std::string>> table = {
        {0, "00:00"}, {59, "00:59"}, {600, "10:00"}, {3599, "59:59"}, {3600, "00:00"}, {3725, "02:05"}, {-65, "01:05"},
    };
    for (const auto& [seconds, expected] : table) {
        AudioDurationDto duration;
        duration.maxPosition = seconds;
        EXPECT_EQ(AudioDurationDtoExtensions::GetFormattedDuration(duration), expected) << seconds;
    }
}

TEST(EpisodeMetaDataExtensionsTest, LocaleThenEnglishThenNothing)
{
    auto entry = [](std::string locale, int maxPosition) {
        AudioDurationDto duration;
        duration.locale = std::move(locale);
        duration.maxPosition = maxPosition;
        return duration;
    };
    auto metadata = [](std::vector<AudioDurationDto> durations) {
        EpisodeMetaData made;
        made.audioDurations = std::move(durations);
        return made;
    };
    const std::string noDuration =
        "[EpisodeMetaDataExtensions] Unable to get any audio duration by selected locale: [de] and default: [en]!";

    struct Case {
        const char* name;
        std::optional<EpisodeMetaData> metadata;
        std::optional<int> expected;
        bool logged;
    };
    // The first entry of the wanted locale wins, so the second "de" entry with 3 is ignored. "DE"
    // does not match "de" and falls through to English. An empty list is logged, while a missing
    // list or missing metadata fails silently.
    const std::vector<Case> cases = {
        {"own locale first", metadata({entry("en", 1), entry("de", 2), entry("de", 3)}), 2, false},
        {"english otherwise", metadata({entry("en", 1), entry("fr", 2)}), 1, false},
        {"locales compare exactly", metadata({entry("DE", 1), entry("en", 2)}), 2, false},
        {"neither", metadata({entry("fr", 1)}), std::nullopt, true},
        {"empty list", metadata({}), std::nullopt, true},
        {"no list", EpisodeMetaData{}, std::nullopt, false},
        {"no metadata", std::nullopt, std::nullopt, false},
    };
    for (const Case& test : cases) {
        LogLines log;
        // The output starts out filled, so a failed lookup passes only if it clears the value
        // rather than leaving 99 behind.
        std::optional<AudioDurationDto> found = entry("stale", 99);
        const bool result = EpisodeMetaDataExtensions::TryGetAudioDurationByLocale(
            test.metadata ? &*test.metadata : nullptr, "de", found);
        EXPECT_EQ(result, test.expected.has_value()) << test.name;
        EXPECT_EQ(found ? std::optional<int>(found->maxPosition) : std::nullopt, test.expected) << test.name;
        if (test.logged)
            EXPECT_THAT(log.lines, ::testing::ElementsAre(noDuration)) << test.name;
        else
            EXPECT_TRUE(log.lines.empty()) << test.name;
    }
}

} // namespace
} // namespace Orvane::Protocol
