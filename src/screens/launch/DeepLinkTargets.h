#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Orvane {

class IScreenManager;

namespace Protocol {
struct ToonResource;
} // namespace Protocol

namespace Reader {
class IReadPageScreenManager;
} // namespace Reader

// Where a deep link leads: a title's first episode, or a community page.
class DeepLinkTargets final {
public:
    DeepLinkTargets() = delete;

    // Opens the title's first episode in the screen for its content type. A title without
    // episodes has nothing to open: the main screen stays (series pages are not built yet).
    // Gives whether an episode was opened.
    static bool OpenFirstEpisode(const Protocol::ToonResource& toon, IScreenManager& screenManager,
                                 Reader::IReadPageScreenManager& readPageScreenManager, std::string_view logChannel);

    // The community page of a link as the path handed to the community facade: a path below
    // the community root ("/bots/7"), or an address on the community host reduced to its
    // path. Anything else (another host or scheme, "//host", blanks) gives none, so the
    // community token never goes to an outside host.
    static std::optional<std::string> CommunityRedirectPath(std::string_view payload, std::string_view communityRoot);

    // Every open screen but the main one allows being closed by a deep link.
    static bool CanCloseScreensExceptMainByDeepLink(const IScreenManager& screenManager);
};

} // namespace Orvane
