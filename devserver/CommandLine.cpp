/*
 * Reads the server's options from left to right into a CommandLine and stops at the first mistake
 * with a message. Numbers are range-checked before they are narrowed and stored. Options read
 * before a mistake remain set, so the result is meant for use only when parsing returns true.
 */
#include "devserver/CommandLine.h"

#include <charconv>
#include <cstdint>
#include <string_view>

namespace Quillora::DevServer {

namespace {

// The whole text must be the number: "0x", "12abc" and "-1" are refused.
bool ParseWhole(std::string_view text, std::uint64_t max, std::uint64_t& value)
{
    std::uint64_t parsed = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // from_chars skips no spaces and takes no sign for an unsigned type, so " 80" and "-1" fail.
    // For "12abc" it stops at the "a", which the end check catches. The output is left untouched
    // on failure.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || parsed > max)
        return false;
    value = parsed;
    return true;
}

} // namespace

bool ParseCommandLine(int argc, const char* const* argv, CommandLine& parsed, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after help, so a later bad option still makes the call fail.
            parsed.help = true;
            continue;
        }
        // Names are checked before values, so a final "--verbose" is reported as unknown, not as
        // lacking a value.
        if (arg != "--port" && arg != "--community-port" && arg != "--db" && arg != "--seed") {
            error = "unknown option '" + std::string(arg) + "'";
            return false;
        }
        if (i + 1 >= argc) {
            error = "option " + std::string(arg) + " needs a value";
            return false;
        }
        // The next argument is taken whatever it looks like: "--db --seed" names a file "--seed".
        const std::string_view value = argv[++i];
        std::uint64_t number = 0;
        if (arg == "--port" || arg == "--community-port") {
            if (!ParseWhole(value, 65535, number)) {
                error = "option " + std::string(arg) + " needs a whole number from 0 to 65535, got '" +
                        std::string(value) + "'";
                return false;
            }
            (arg == "--port" ? parsed.options.port : parsed.options.communityPort) = static_cast<int>(number);
        } else if (arg == "--seed") {
            if (!ParseWhole(value, UINT32_MAX, number)) {
                error = "option --seed needs a whole number from 0 to 4294967295, got '" + std::string(value) + "'";
                return false;
            }
            parsed.options.seed = static_cast<std::uint32_t>(number);
        } else {
            if (value.empty()) {
                error = "option --db needs a file name";
                return false;
            }
            parsed.options.db = value;
        }
    }
    return true;
}

// The ranges and defaults are repeated here as plain text and must be kept in step with the parser
// and DevServerOptions.
std::string Usage()
{
    return "Usage: quillora-devserver [--port P] [--community-port P] [--db FILE] [--seed N]\n"
           "\n"
           "  --port P     loopback port, 0 to 65535 (default 0: any free port)\n"
           "  --community-port P\n"
           "               loopback port of the community pages, as --port (default 0)\n"
           "  --db FILE    SQLite file for the accounts' state, or :memory: (default devserver.sqlite)\n"
           "  --seed N     catalogue seed, 0 to 4294967295 (default 1)\n"
           "  --help       show this help and exit\n";
}

} // namespace Quillora::DevServer
