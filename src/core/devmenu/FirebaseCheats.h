#pragma once

#include <string>

namespace Orvane::Cheats {

// The crash-reporter page; only its test text remains.
class FirebaseCheats {
public:
    FirebaseCheats() = delete;

    // "Platform: {0} App version: {1}".
    static std::string CrashlyticsTestInfo(const std::string& appVersion);
};

} // namespace Orvane::Cheats
