#pragma once

#include <cstdint>
#include <string>

namespace Orvane {

// Command-line options of the app.
struct AppOptions {
    bool help = false;
    bool headless = false;
    bool openUrls = false; // hand opened URLs to xdg-open
    std::string dataDir; // empty: the default data folder
    std::string apiRoot; // empty: the built-in server address
    std::string communityRoot; // empty: the built-in community address
    std::string pvsRoot; // empty: the built-in purchase-validation address
    std::int64_t frames = -1; // < 0: run until quit
    std::string screenshot; // non-empty: PNG of the last frame written here at the end
    bool startTimes = false; // print when the first frame and the first screen were shown
    std::string deepLink; // non-empty: the app was launched with this link of its scheme
};

// False with a message for unknown options, missing or malformed values.
bool ParseAppOptions(int argc, const char* const* argv, AppOptions& options, std::string& error);
std::string AppUsage();

} // namespace Orvane
