#pragma once

#include "src/backend/records/TagResource.h"
#include "src/backend/records/ToonResource.h"
#include "src/backend/records/ToonTypeFlags.h"
#include "src/backend/records/ToonTypeSingle.h"
#include "src/backend/resources/CoverType.h"
#include "src/backend/resources/TagType.h"
#include "src/reader/IReadPageScreenManager.h"
#include "src/screens/IScreenManager.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Protocol {

class ToonResourceExtensions final {
public:
    static constexpr std::string_view LogChannel = "ToonResourceExtensions";

    ToonResourceExtensions() = delete;

    static std::optional<ToonTypeSingle> GetToonTypeSingle(const ToonResource& toon);
    // Unknown for a type text that is none of the four.
    static ToonTypeFlags GetToonTypeFlags(const ToonResource& toon);
    static bool IsComic(const ToonResource& toon);
    static bool IsNovel(const ToonResource& toon);
    static bool IsShow(const ToonResource& toon);

    // Null for a missing title or media list.
    static std::optional<std::string> GetCoverUrl(const ToonResource* toon, CoverType coverType, bool logError);
    static std::optional<std::string> GetCoverUrl(const ToonResource* toon, CoverType coverType, int preferredSize,
                                                  bool logError);

    // The title's tags of the kind, in list order.
    static std::vector<std::shared_ptr<TagResource>> GetTags(const ToonResource* toon, TagType tagType);
    static std::vector<std::string> GetTagSemanticIdByType(const ToonResource* toon, TagType tagType);

    // Exact match; a title without locales is logged and unsupported.
    static bool IsLocaleSupported(const ToonResource& toon, std::string_view locale);

    // Opens the episode where its content type is shown: the reader for comics and novels,
    // the players for shows and audio. Never waits for the screens it starts.
    static void OpenScreenByContentType(const ToonResource& toon, const EpisodeResource& episode,
                                        IScreenManager& screenManager,
                                        Reader::IReadPageScreenManager& readPageScreenManager,
                                        bool isAutoUnlockApplicable);
    static void OpenScreenByContentType(int toonId, int episodeId, std::optional<ToonTypeSingle> contentType,
                                        IScreenManager& screenManager,
                                        Reader::IReadPageScreenManager& readPageScreenManager,
                                        bool isAutoUnlockApplicable);
};

} // namespace Orvane::Protocol
