/*
 * Decides what a deep link may open: it starts a title's first episode, reduces a community link
 * to a path below the community root, and tells whether the open screens may be closed for a link.
 * The three functions are independent and keep no state. Refusal is reported by the return value,
 * and only the episode case also writes a log line.
 */
#include "src/screens/launch/DeepLinkTargets.h"

#include "src/backend/records/ToonResource.h"
#include "src/backend/resources/ToonResourceExtensions.h"
#include "src/core/logging/Vessik.h"
#include "src/screens/BaseScreen.h"
#include "src/screens/IMainScreen.h"
#include "src/screens/IScreenManager.h"

#include <algorithm>
#include <cctype>

namespace Orvane {

namespace {

// Compares byte by byte, with the size check first so that std::equal cannot run past the end of
// b.
bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// "https://host[:port]" of an absolute address, and the rest from the first "/", "?" or "#".
bool SplitOrigin(std::string_view address, std::string_view& origin, std::string_view& rest)
{
    const std::size_t scheme = address.find("://");
    if (scheme == std::string_view::npos)
        return false;
    const std::size_t end = address.find_first_of("/?#", scheme + 3);
    origin = address.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : address.substr(end);
    return origin.size() > scheme + 3;
}

// Demands one leading slash and not two, because browsers read "//host" as another host.
// Backslashes are refused since browsers treat them like slashes, and blanks and control
// characters are refused anywhere in the text.
bool IsSafePath(std::string_view path)
{
    if (path.empty() || path.front() != '/' || path.starts_with("//"))
        return false;
    return std::none_of(path.begin(), path.end(), [](char c) {
        return c == '\\' || std::isspace(static_cast<unsigned char>(c)) || std::iscntrl(static_cast<unsigned char>(c));
    });
}

} // namespace

bool DeepLinkTargets::OpenFirstEpisode(const Protocol::ToonResource& toon, IScreenManager& screenManager,
                                       Reader::IReadPageScreenManager& readPageScreenManager,
                                       std::string_view logChannel)
{
    // The order matters: the list must exist before it is asked for its size, and have an entry
    // before front() is read.
    if (!toon.episodes || toon.episodes->empty() || !toon.episodes->front()) {
        Logging::Vessik::LogError("Unable to open the linked title " + std::to_string(toon.id) +
                                      ": it has no episodes; the main screen stays",
                                  logChannel);
        return false;
    }
    Protocol::ToonResourceExtensions::OpenScreenByContentType(toon.id, toon.episodes->front()->id,
                                                              Protocol::ToonResourceExtensions::GetToonTypeSingle(toon),
                                                              screenManager, readPageScreenManager, false);
    return true;
}

std::optional<std::string> DeepLinkTargets::CommunityRedirectPath(std::string_view payload,
                                                                  std::string_view communityRoot)
{
    std::string_view path = payload;
    std::string_view origin;
    std::string_view rest;
    if (SplitOrigin(payload, origin, rest)) {
        std::string_view rootOrigin;
        std::string_view rootRest;
        // The whole origin has to match, so the same host with another scheme or port is refused.
        // If the root itself is not an absolute address, every absolute link is refused.
        if (!SplitOrigin(communityRoot, rootOrigin, rootRest) || !EqualsIgnoringCase(origin, rootOrigin))
            return std::nullopt;
        path = rest.empty() ? std::string_view("/") : rest;
        if (path.front() != '/')
            return std::string("/") + std::string(path);
    }
    // A path without its leading "/" ("bots/7"), unless it names a scheme ("javascript:").
    if (!path.empty() && path.front() != '/' && path.substr(0, path.find('/')).find(':') == std::string_view::npos)
        return IsSafePath("/" + std::string(path)) ? std::optional<std::string>("/" + std::string(path)) : std::nullopt;
    // Text with a colon before its first slash, such as "javascript:x", also arrives here and
    // fails for want of a leading slash, as does an empty payload.
    if (!IsSafePath(path))
        return std::nullopt;
    return std::string(path);
}

bool DeepLinkTargets::CanCloseScreensExceptMainByDeepLink(const IScreenManager& screenManager)
{
    // The main screen passes without being asked, and with no screens open the result is true.
    return std::all_of(screenManager.Screens().begin(), screenManager.Screens().end(), [](const BaseScreen* screen) {
        return dynamic_cast<const IMainScreen*>(screen) != nullptr || screen->CanBeClosedByDeepLink();
    });
}

} // namespace Orvane
