#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Orvane {

class AppSettings;

// Opens the app's store page, the address of the settings asset.
class UpdateGame {
public:
    static constexpr std::string_view LogChannel = "UpdateGame";

    // Opens an address in the browser; the platform's open-URL operation by default.
    using UrlOpener = std::function<void(const std::string&)>;

    explicit UpdateGame(const AppSettings& appSettings, UrlOpener openUrl = {});

    // Only an https address is opened; anything else is logged and left alone.
    void OpenStorePage();

private:
    const AppSettings& _appSettings;
    UrlOpener _openUrl;
};

} // namespace Orvane
