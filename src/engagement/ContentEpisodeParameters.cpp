/*
 * Turns title and episode records into analytics parameters at the end of a caller's list. The
 * collecting overloads build on each other: the one with access data calls the plain episode one,
 * which calls the title overload with an explicit semantic id and release time, where the short
 * title call ends as well. They only append, so the order of the statements is the order of the
 * parameters and earlier entries stay in front. No state is kept between calls.
 */
#include "src/engagement/ContentEpisodeParameters.h"

#include "src/backend/records/EpisodeAccessData.h"
#include "src/backend/records/EpisodeResource.h"
#include "src/backend/records/ToonResource.h"
#include "src/backend/resources/TagType.h"
#include "src/backend/resources/ToonResourceExtensions.h"
#include "src/core/json/DateTimeFormats.h"
#include "src/core/util/DateExtensions.h"
#include "src/engagement/AnalyticsConstants.h"
#include "src/engagement/ParameterNames.h"

namespace Orvane::Analytics {

namespace {

using Content = ParameterNames::ContentParams;
using Episode = ParameterNames::EpisodeParams;

// Puts the separator before each value once there is text, so none trails: "romance" and "drama"
// give "romance;drama", and an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& values)
{
    std::string text;
    for (const std::string& value : values) {
        if (!text.empty())
            text += ';';
        text += value;
    }
    return text;
}

} // namespace

// The comparison is case-sensitive, so "Comic" passes through unchanged.
std::string ContentEpisodeParameters::GetAnalyticsTypeFromToonType(std::string_view toonType)
{
    return toonType == "comic" ? std::string(AnalyticsConstants::Toon) : std::string(toonType);
}

void ContentEpisodeParameters::CollectContentParameters(const Protocol::ToonResource& toonResource,
                                                        std::vector<EventParameter>& parameters)
{
    // A title on its own reports its own semantic id and release time. The longer overload takes
    // both apart from the record, so that an episode can put its own in their place.
    CollectContentParameters(toonResource, toonResource.semanticId, toonResource.releasedAt, parameters);
}

void ContentEpisodeParameters::CollectContentParameters(const Protocol::ToonResource& toonResource,
                                                        const std::string& semanticId, std::optional<int> releasedAt,
                                                        std::vector<EventParameter>& parameters)
{
    parameters.emplace_back(Content::ContentId, toonResource.id);
    parameters.emplace_back(Content::ContentType, GetAnalyticsTypeFromToonType(toonResource.type));
    parameters.emplace_back(Content::ContentName, toonResource.title);
    parameters.emplace_back(Content::SemanticId, semanticId);
    // One tag of whatever type is enough for both rows: a title with only the generic tag "weekly"
    // gets an empty content_genre and "weekly" as content_tag. Tags of other types show up in
    // neither.
    if (toonResource.tags && !toonResource.tags->empty()) {
        using Protocol::ToonResourceExtensions;
        parameters.emplace_back(Content::ContentGenre, Joined(ToonResourceExtensions::GetTagSemanticIdByType(
                                                           &toonResource, Protocol::TagType::Genre)));
        parameters.emplace_back(Content::ContentTag, Joined(ToonResourceExtensions::GetTagSemanticIdByType(
                                                         &toonResource, Protocol::TagType::Generic)));
    }
    // Tests for presence and not for zero, so a time of 0 would be sent as 1 January 1970.
    if (releasedAt)
        parameters.emplace_back(Content::ReleasedAt, AnalyticsExtensions::UnixSecondsToDateTime(*releasedAt));
    // The record cannot tell an absent story group from an empty one: both go as null.
    parameters.emplace_back(Content::StoryGroupId, toonResource.storyGroupId.empty()
                                                       ? EventValue(nullptr)
                                                       : EventValue(toonResource.storyGroupId));
}

// A releasedAt of -1 means that the episode's own time counts. The title's time is no fallback:
// when the episode has none either, released_at is left out even if the title has one.
void ContentEpisodeParameters::CollectContentParameters(const Protocol::EpisodeResource& episodeResource,
                                                        std::vector<EventParameter>& parameters, int releasedAt)
{
    // An episode without its title record still reports its id and number, just without the
    // title's rows.
    if (episodeResource.toon)
        CollectContentParameters(*episodeResource.toon, episodeResource.semanticId,
                                 releasedAt != -1 ? std::optional<int>(releasedAt) : episodeResource.releasedAt,
                                 parameters);
    parameters.emplace_back(Episode::EpisodeId, episodeResource.id);
    parameters.emplace_back(Episode::EpisodeNumber, episodeResource.number);
}

void ContentEpisodeParameters::CollectContentParameters(const Protocol::EpisodeResource& episodeResource,
                                                        const Protocol::EpisodeAccessData& episodeAccessData,
                                                        int contentVersion, std::vector<EventParameter>& parameters)
{
    // Passes no release time, so the default of -1 selects the episode's own.
    CollectContentParameters(episodeResource, parameters);
    parameters.emplace_back(Episode::ContentVersion, contentVersion);
    parameters.emplace_back(Episode::ContentAccessType, std::string(episodeAccessData.AccessType()));
}

DateTime AnalyticsExtensions::UnixSecondsToDateTime(int timestamp, bool local)
{
    const DateTime utc = DateExtensions::FromUnixTimeSeconds(timestamp);
    // Keeps the ticks and marks them explicitly as UTC, so that ToLocal gets a value of known kind
    // and the returned UTC value carries that kind too.
    const DateTime inUtc(utc.Ticks(), DateTimeKind::Utc);
    return local ? Json::DateTimeFormats::ToLocal(inUtc) : inUtc;
}

// Does not look for keys already in the list, so a list that holds a screen_id ends up with two.
void WebViewAnalyticsExtensions::AppendWebViewParams(std::vector<EventParameter>& list, const std::string& url,
                                                     const std::string& screenId, const std::string& webViewOpenSource)
{
    list.emplace_back(ParameterNames::WebviewUrl, url);
    list.emplace_back(ParameterNames::ScreenId, screenId);
    list.emplace_back(ParameterNames::WebviewOpenSource, webViewOpenSource);
}

} // namespace Orvane::Analytics
