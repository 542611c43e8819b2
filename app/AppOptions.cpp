/*
 * Turns the command line into an AppOptions and holds the help text. ParseAppOptions walks the
 * arguments once from left to right, splits an inline value such as --api=URL off its name and
 * matches the name against a fixed chain of options. Small lambdas that share the current
 * argument's value fetch or refuse it, and two helper functions check frame counts and addresses.
 * The first bad argument ends the walk with false and a message; fields set before it keep their
 * new values, so the options count only after true.
 */
#include "app/AppOptions.h"

#include <charconv>
#include <string_view>

namespace Orvane {

namespace {

// Writes frames only on success. Negative numbers are refused because a value below zero is the
// field's own mark for running until quit. An empty text, a leading plus sign or space, and a
// number too large for 64 bits fail too.
bool ParseFrames(std::string_view text, std::int64_t& frames)
{
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reports no error when text follows the number, so the end pointer is compared as
    // well: "5x" gives 5 and stops at the x, which is not the end.
    if (ec != std::errc() || end != text.data() + text.size() || value < 0)
        return false;
    frames = value;
    return true;
}

// The content back end is reached over HTTP only, at an address with a host.
bool IsAbsoluteHttpAddress(std::string_view text)
{
    for (std::string_view scheme : {"http://", "https://"}) {
        if (!text.starts_with(scheme))
            continue;
        const std::string_view rest = text.substr(scheme.size());
        const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
        return !host.empty() && host.find_first_of(" \t\r\n") == std::string_view::npos;
    }
    return false;
}

} // namespace

// An option given twice keeps its last value, since each match overwrites the field. --help does
// not stop the walk, so a bad argument after it still fails.
bool ParseAppOptions(int argc, const char* const* argv, AppOptions& options, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string_view value;
        bool hasInlineValue = false;
        if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasInlineValue = true;
        }
        // Moves i past the value it takes, so the loop does not read that value as an option. The
        // next argument is taken whatever it looks like: "--data-dir --headless" names a folder
        // "--headless". An empty inline value counts as given, so each option checks for emptiness
        // itself.
        auto takeValue = [&](std::string_view name) -> bool {
            if (hasInlineValue)
                return true;
            if (i + 1 >= argc) {
                error = "option " + std::string(name) + " needs a value";
                return false;
            }
            value = argv[++i];
            return true;
        };
        auto takeAddress = [&](std::string_view name, std::string& target) -> bool {
            if (!takeValue(name))
                return false;
            if (!IsAbsoluteHttpAddress(value)) {
                error = "option " + std::string(name) + " needs an absolute http:// or https:// address, got '" +
                        std::string(value) + "'";
                return false;
            }
            target = value;
            return true;
        };
        // Goes by the equals sign and not by the text after it, so "--headless=" is refused like
        // "--headless=yes".
        auto noValue = [&](std::string_view name) -> bool {
            if (hasInlineValue) {
                error = "option " + std::string(name) + " takes no value";
                return false;
            }
            return true;
        };

        if (arg == "--help" || arg == "-h") {
            if (!noValue(arg))
                return false;
            options.help = true;
        } else if (arg == "--headless") {
            if (!noValue(arg))
                return false;
            options.headless = true;
        } else if (arg == "--start-times") {
            if (!noValue(arg))
                return false;
            options.startTimes = true;
        } else if (arg == "--open-urls") {
            if (!noValue(arg))
                return false;
            options.openUrls = true;
        } else if (arg == "--data-dir") {
            if (!takeValue(arg))
                return false;
            // An empty dataDir stands for the default folder, so an explicit empty value is
            // refused instead of quietly choosing that one.
            if (value.empty()) {
                error = "option --data-dir needs a non-empty folder";
                return false;
            }
            options.dataDir = value;
        } else if (arg == "--api") {
            if (!takeAddress(arg, options.apiRoot))
                return false;
        } else if (arg == "--community") {
            if (!takeAddress(arg, options.communityRoot))
                return false;
        } else if (arg == "--pvs") {
            if (!takeAddress(arg, options.pvsRoot))
                return false;
        } else if (arg == "--frames") {
            if (!takeValue(arg))
                return false;
            if (!ParseFrames(value, options.frames)) {
                error = "option --frames needs a whole number of frames (0 or more), got '" + std::string(value) + "'";
                return false;
            }
        } else if (arg == "--screenshot") {
            if (!takeValue(arg))
                return false;
            if (value.empty()) {
                error = "option --screenshot needs a file name";
                return false;
            }
            options.screenshot = value;
        } else if (arg == "--deep-link") {
            if (!takeValue(arg))
                return false;
            // Only the scheme is checked here; the rest of the link is kept as given.
            if (!value.starts_with("quillora://")) {
                error = "option --deep-link needs a quillora:// link, got '" + std::string(value) + "'";
                return false;
            }
            options.deepLink = value;
        } else {
            // Uses argv[i] because arg has lost its inline value by now; no value was taken on
            // this path, so i still points at the unknown option.
            error = "unknown option '" + std::string(argv[i]) + "'";
            return false;
        }
    }
    return true;
}

// Nothing ties this list to the parser's chain, so a new option has to be added in both places.
std::string AppUsage()
{
    return "Usage: quillora [options]\n"
           "\n"
           "  --help            show this help and exit\n"
           "  --data-dir DIR    folder for preferences, saves and caches\n"
           "  --api URL         root address of the content server\n"
           "  --community URL   root address of the community pages\n"
           "  --pvs URL         root address of the purchase-validation service\n"
           "  --headless        run without a window\n"
           "  --open-urls       open links in the desktop's browser or mail program\n"
           "  --frames N        stop after N frames (default: run until quit)\n"
           "  --screenshot FILE save the last frame shown as PNG when the run ends\n"
           "  --start-times     print when the first frame and the first screen were shown\n"
           "  --deep-link URL   start with a link of the app, as a phone hands it over\n"
           "                    (quillora://open?deep_link_value=...)\n";
}

} // namespace Orvane
