#pragma once

#include "src/backend/records/MediaResource.h"
#include "src/backend/records/RecordList.h"
#include "src/backend/resources/CoverType.h"

#include <optional>
#include <string>
#include <string_view>

namespace Orvane::Protocol {

// Cover choice over the media collections of a title or an episode.
class MediaResourceExtensions final {
public:
    static constexpr std::string_view LogChannel = "MediaResourceExtensions";

    MediaResourceExtensions() = delete;

    // The size each kind of cover is shown at.
    static int PreferredCoverSize(CoverType coverType);

    // The first collection of that name; null when there is none (logged when asked to).
    static const MediaResource* GetMediaResource(const ValueList<MediaResource>& media, CoverType coverType,
                                                 bool logError);
    static const MediaResource* GetMediaResource(const ValueList<MediaResource>& media, std::string_view collectionName,
                                                 bool logError);

    static std::optional<std::string> GetCoverUrl(const ValueList<MediaResource>& media, CoverType coverType,
                                                  bool logError);
    static std::optional<std::string> GetCoverUrl(const ValueList<MediaResource>& media, CoverType coverType,
                                                  int preferredSize, bool logError);
    // The single address when there is one, else the address whose size is nearest the
    // preferred one (the earlier of equally near ones). Size keys are a number and one more
    // character ("452w"); a key that is not is skipped.
    static std::optional<std::string> GetCoverUrl(const MediaResource* mediaResource, int preferredSize);

    // Whether the collection exists, whatever addresses it holds.
    static bool HasCoverUrl(const ValueList<MediaResource>& media, CoverType coverType);
    static bool HasCoverUrl(const ValueList<MediaResource>& media, std::string_view collectionName);

    // The size of a size key; nothing for a malformed key.
    static std::optional<int> ParseSizeKey(std::string_view key);
};

} // namespace Orvane::Protocol
