#pragma once

#include "platform/di/Container.h"
#include "src/screens/IScreensRegistry.h"

#include <string>
#include <string_view>

namespace Orvane {

// Answers lookups on one registry. An unknown type is logged ("Not registered! <Type>") and
// gives null, so a creation that asked for it fails without a crash.
class ScreensRegistryManagerBase {
public:
    static constexpr std::string_view LogChannel = "Screens registry";

    explicit ScreensRegistryManagerBase(const IScreensRegistry& registry);
    virtual ~ScreensRegistryManagerBase() = default;

    virtual const std::string* GetScreenPath(std::string_view type) const;
    virtual const std::string* GetScreenId(std::string_view type) const;
    virtual const ScreenInfo* GetScreenInfo(std::string_view type) const;
    // Null for an id without a path, as every id of the app's registries is empty.
    virtual const std::string* GetPathById(std::string_view screenId) const;

private:
    const IScreensRegistry::Map& _registry;
    std::map<std::string, std::string, std::less<>> _pathForId;
};

// The managers of the two registries, bound in their phase's container.
template <class Registry>
class ScreensRegistryManagerOf : public ScreensRegistryManagerBase {
public:
    explicit ScreensRegistryManagerOf(const Registry& registry) : ScreensRegistryManagerBase(registry) { }
    explicit ScreensRegistryManagerOf(Platform::Container& container)
        : ScreensRegistryManagerBase(container.Resolve<Registry>())
    {
    }
};

} // namespace Orvane
