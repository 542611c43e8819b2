#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Orvane {

// Where a screen type's template lies and the screen's registry id (empty for every row).
struct ScreenInfo {
    std::string path;
    std::string id;
};

// Screen types (by registry name) to their templates.
class IScreensRegistry {
public:
    using Map = std::map<std::string, ScreenInfo, std::less<>>;

    virtual ~IScreensRegistry() = default;
    virtual const Map& Registry() const = 0;
    // The type names in their order of entry.
    virtual const std::vector<std::string>& Types() const = 0;
};

} // namespace Orvane
