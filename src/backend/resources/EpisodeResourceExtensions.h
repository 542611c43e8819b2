#pragma once

#include "src/backend/records/EpisodeResource.h"
#include "src/backend/resources/CoverType.h"
#include "src/reader/IReadPageScreenManager.h"
#include "src/screens/IScreenManager.h"

#include <optional>
#include <string>
#include <string_view>

namespace Orvane::Protocol {

class EpisodeResourceExtensions final {
public:
    EpisodeResourceExtensions() = delete;

    // A missing collection is logged.
    static std::optional<std::string> GetCoverUrl(const EpisodeResource& episode, CoverType coverType);
    static std::optional<std::string> GetCoverUrl(const EpisodeResource& episode, CoverType coverType,
                                                  int preferredSize);
    static bool HasCoverUrl(const EpisodeResource& episode, CoverType coverType);

    // Whether the episode has the language, given in any case.
    static bool LocalesContains(const EpisodeResource* episode, std::string_view languageCode);

    // Opens the episode of its own title; an episode without its title opens nothing.
    static void OpenScreenByContentType(const EpisodeResource& episode, IScreenManager& screenManager,
                                        Reader::IReadPageScreenManager& readPageScreenManager,
                                        bool isAutoUnlockApplicable);
};

} // namespace Orvane::Protocol
