/*
 * Reads a title record's type, covers, tags and locales, and routes an episode to the screen that
 * fits its content type. The record form of OpenScreenByContentType reduces its arguments to ids
 * and a parsed type, and the id form then picks the reader, OpenShow or OpenAudio. Nothing is kept
 * between calls: which screens are open is asked of the screen manager each time. Cover and tag
 * lookups accept a null title, while the other calls need a real one.
 */
#include "src/backend/resources/ToonResourceExtensions.h"

#include "src/backend/resources/MediaResourceExtensions.h"
#include "src/backend/resources/TagTypeExtensions.h"
#include "src/commerce/IUnlockStripPopup.h"
#include "src/core/logging/Vessik.h"
#include "src/media/IAudioPlayerScreen.h"
#include "src/media/IVideoScreen.h"
#include "src/series/IAllEpisodesAudioBottomDrawerScreen.h"
#include "src/series/IAllEpisodesBottomDrawerScreen.h"

namespace Orvane::Protocol {

namespace {

// Tries to keep the open video screen before building a new one. An open episodes drawer is
// checked first, then an unlock popup over the same title; in any other case the old screen is
// closed and a fresh one is initialised.
void OpenShow(int toonId, int episodeId, IScreenManager& screenManager)
{
    Media::IVideoScreen* videoScreen = nullptr;
    if (screenManager.TryFindScreen(videoScreen)) {
        Series::IAllEpisodesBottomDrawerScreen* drawer = nullptr;
        Commerce::IUnlockStripPopup* unlockPopup = nullptr;
        if (screenManager.TryFindScreen(drawer)) {
            // RewindTo takes no title id, so this branch relies on the drawer belonging to the
            // title that is already playing.
            videoScreen->RewindTo(episodeId, true);
            drawer->CloseScreen();
            return;
        }
        // The title may be null, and its id has to match because a rewind cannot change titles.
        // With title 7 playing and title 9 requested, the popup alone is not enough: the screen is
        // closed and a new one is made for 9.
        const auto shown = videoScreen->ToonResource();
        if (screenManager.TryFindScreen(unlockPopup) && shown && shown->id == toonId) {
            videoScreen->RewindTo(episodeId, true);
            return;
        }
        videoScreen->CloseScreen();
    }
    // Creation can yield null, in which case nothing is initialised and the previous video screen
    // is already closed.
    if (Media::IVideoScreen* created = screenManager.CreateScreen<Media::IVideoScreen>())
        created->Init(toonId, episodeId);
}

// Follows the same steps as OpenShow, but SetEpisode carries the title id too, so the open player
// can switch titles and no id comparison is needed.
void OpenAudio(int toonId, int episodeId, IScreenManager& screenManager)
{
    Media::IAudioPlayerScreen* player = nullptr;
    if (screenManager.TryFindScreen(player)) {
        Series::IAllEpisodesAudioBottomDrawerScreen* drawer = nullptr;
        Commerce::IUnlockStripPopup* unlockPopup = nullptr;
        if (screenManager.TryFindScreen(drawer)) {
            player->SetEpisode(toonId, episodeId);
            drawer->CloseScreen();
            return;
        }
        if (screenManager.TryFindScreen(unlockPopup)) {
            player->SetEpisode(toonId, episodeId);
            return;
        }
        player->CloseScreen();
    }
    if (Media::IAudioPlayerScreen* created = screenManager.CreateScreen<Media::IAudioPlayerScreen>())
        created->SetEpisode(toonId, episodeId);
}

} // namespace

std::optional<ToonTypeSingle> ToonResourceExtensions::GetToonTypeSingle(const ToonResource& toon)
{
    return ToonTypeSingleExtensions::FromString(toon.type);
}

ToonTypeFlags ToonResourceExtensions::GetToonTypeFlags(const ToonResource& toon)
{
    const std::optional<ToonTypeSingle> type = GetToonTypeSingle(toon);
    return type ? ToonTypeSingleExtensions::ToToonTypeFlags(*type) : ToonTypeFlags::Unknown;
}

// The three checks compare the raw type text, so they do not depend on the parsing in
// GetToonTypeSingle.
bool ToonResourceExtensions::IsComic(const ToonResource& toon)
{
    return toon.type == ToonResource::ComicType;
}

bool ToonResourceExtensions::IsNovel(const ToonResource& toon)
{
    return toon.type == ToonResource::NovelType;
}

bool ToonResourceExtensions::IsShow(const ToonResource& toon)
{
    return toon.type == ToonResource::ShowType;
}

std::optional<std::string> ToonResourceExtensions::GetCoverUrl(const ToonResource* toon, CoverType coverType,
                                                               bool logError)
{
    // A null title can be passed on as it is; the sized overload handles it.
    return GetCoverUrl(toon, coverType, MediaResourceExtensions::PreferredCoverSize(coverType), logError);
}

std::optional<std::string> ToonResourceExtensions::GetCoverUrl(const ToonResource* toon, CoverType coverType,
                                                               int preferredSize, bool logError)
{
    // Returns ahead of the media lookup, so a missing title or media list is not logged here even
    // when logError is true.
    if (!toon || !toon->media)
        return std::nullopt;
    return MediaResourceExtensions::GetCoverUrl(toon->media, coverType, preferredSize, logError);
}

std::vector<std::shared_ptr<TagResource>> ToonResourceExtensions::GetTags(const ToonResource* toon, TagType tagType)
{
    std::vector<std::shared_ptr<TagResource>> tags;
    if (!toon || !toon->tags)
        return tags;
    const std::string_view typeName = TagTypeExtensions::GetTagTypeName(tagType);
    // Null entries are skipped, so callers may dereference each returned tag. The pointers are
    // shared with the record, not copies of the tags.
    for (const auto& tag : *toon->tags)
        if (tag && tag->type == typeName)
            tags.push_back(tag);
    return tags;
}

// Keeps the order of GetTags and any duplicate ids.
std::vector<std::string> ToonResourceExtensions::GetTagSemanticIdByType(const ToonResource* toon, TagType tagType)
{
    std::vector<std::string> semanticIds;
    for (const auto& tag : GetTags(toon, tagType))
        semanticIds.push_back(tag->semanticId);
    return semanticIds;
}

bool ToonResourceExtensions::IsLocaleSupported(const ToonResource& toon, std::string_view locale)
{
    // A missing list and an empty one both give false; the log line is what tells this case from a
    // locale that is simply not listed.
    if (!toon.locales || toon.locales->empty()) {
        Vessik::LogError("Unable to detect if locale is supported, content locales is null or empty, toon id = " +
                             std::to_string(toon.id),
                         LogChannel);
        return false;
    }
    // The whole text must match: "en" does not match a listed "en-US".
    for (const std::string& supported : *toon.locales)
        if (supported == locale)
            return true;
    return false;
}

void ToonResourceExtensions::OpenScreenByContentType(const ToonResource& toon, const EpisodeResource& episode,
                                                     IScreenManager& screenManager,
                                                     Reader::IReadPageScreenManager& readPageScreenManager,
                                                     bool isAutoUnlockApplicable)
{
    OpenScreenByContentType(toon.id, episode.id, GetToonTypeSingle(toon), screenManager, readPageScreenManager,
                            isAutoUnlockApplicable);
}

void ToonResourceExtensions::OpenScreenByContentType(int toonId, int episodeId,
                                                     std::optional<ToonTypeSingle> contentType,
                                                     IScreenManager& screenManager,
                                                     Reader::IReadPageScreenManager& readPageScreenManager,
                                                     bool isAutoUnlockApplicable)
{
    // An empty optional equals none of the types, so an unparsed type falls through to the error
    // branch and opens nothing.
    if (contentType == ToonTypeSingle::Comic || contentType == ToonTypeSingle::Novel) {
        readPageScreenManager.OpenOrUpdateAsync(toonId, episodeId, isAutoUnlockApplicable);
        Series::IAllEpisodesBottomDrawerScreen* drawer = nullptr;
        if (screenManager.TryFindScreen(drawer))
            drawer->CloseScreen();
    } else if (contentType == ToonTypeSingle::Show) {
        OpenShow(toonId, episodeId, screenManager);
    } else if (contentType == ToonTypeSingle::Audio) {
        OpenAudio(toonId, episodeId, screenManager);
    } else {
        // An empty type leaves the message blank after the colon, while a value outside the
        // handled ones is logged as its number.
        const std::string text = contentType ? std::to_string(static_cast<int>(*contentType)) : std::string();
        Vessik::LogError("Unknown content type: " + text, LogChannel);
    }
}

} // namespace Orvane::Protocol
