/*
 * Answers questions about a single episode and forwards the real work: covers go to
 * MediaResourceExtensions with the episode's media list, and opening goes to
 * ToonResourceExtensions with the episode's own title. Only the language check is done here in
 * full.
 */
#include "src/backend/resources/EpisodeResourceExtensions.h"

#include "src/backend/resources/MediaResourceExtensions.h"
#include "src/backend/resources/ToonResourceExtensions.h"
#include "src/core/logging/Vessik.h"

#include <algorithm>
#include <cctype>

namespace Orvane::Protocol {

std::optional<std::string> EpisodeResourceExtensions::GetCoverUrl(const EpisodeResource& episode, CoverType coverType)
{
    return GetCoverUrl(episode, coverType, MediaResourceExtensions::PreferredCoverSize(coverType));
}

std::optional<std::string> EpisodeResourceExtensions::GetCoverUrl(const EpisodeResource& episode, CoverType coverType,
                                                                  int preferredSize)
{
    // The last argument asks for a log line when the collection is missing; HasCoverUrl below logs
    // nothing.
    return MediaResourceExtensions::GetCoverUrl(episode.media, coverType, preferredSize, true);
}

bool EpisodeResourceExtensions::HasCoverUrl(const EpisodeResource& episode, CoverType coverType)
{
    return MediaResourceExtensions::HasCoverUrl(episode.media, coverType);
}

bool EpisodeResourceExtensions::LocalesContains(const EpisodeResource* episode, std::string_view languageCode)
{
    if (!episode || !episode->locales || episode->locales->empty())
        return false;
    // Only the given code is lowered, so "EN" finds a list entry "en" but would not find an entry
    // "EN".
    std::string lower(languageCode);
    // The unsigned char parameter matters because std::tolower is undefined for negative values
    // other than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(episode->locales->begin(), episode->locales->end(), lower) != episode->locales->end();
}

void EpisodeResourceExtensions::OpenScreenByContentType(const EpisodeResource& episode, IScreenManager& screenManager,
                                                        Reader::IReadPageScreenManager& readPageScreenManager,
                                                        bool isAutoUnlockApplicable)
{
    // The title decides which screen opens, and it is dereferenced below, so this check must stay
    // first.
    if (!episode.toon) {
        Vessik::LogError("Unable to open episode " + std::to_string(episode.id) + ": it carries no title",
                         ToonResourceExtensions::LogChannel);
        return;
    }
    ToonResourceExtensions::OpenScreenByContentType(*episode.toon, episode, screenManager, readPageScreenManager,
                                                    isAutoUnlockApplicable);
}

} // namespace Orvane::Protocol
