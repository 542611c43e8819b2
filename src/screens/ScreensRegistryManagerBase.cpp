/*
 * Answers lookups by type straight from a registry's map and lookups by id from a second map built
 * once in the constructor. The type lookups share GetScreenInfo, which does the logging for an
 * unknown type.
 */
#include "src/screens/ScreensRegistryManagerBase.h"

#include "src/core/logging/Vessik.h"

#include <stdexcept>

namespace Orvane {

// Keeps a reference to the registry's map, so the registry must outlive this object.
ScreensRegistryManagerBase::ScreensRegistryManagerBase(const IScreensRegistry& registry)
    : _registry(registry.Registry())
{
    for (const auto& [type, info] : _registry) {
        // Rows without an id are skipped; otherwise the second empty id would count as a duplicate
        // and throw.
        if (info.id.empty())
            continue;
        if (!_pathForId.emplace(info.id, info.path).second)
            throw std::invalid_argument("Duplicate screen id: " + info.id);
    }
}

const ScreenInfo* ScreensRegistryManagerBase::GetScreenInfo(std::string_view type) const
{
    auto it = _registry.find(type);
    if (it == _registry.end()) {
        Vessik::LogError("Not registered! " + std::string(type), LogChannel);
        return nullptr;
    }
    return &it->second;
}

const std::string* ScreensRegistryManagerBase::GetScreenPath(std::string_view type) const
{
    const ScreenInfo* info = GetScreenInfo(type);
    return info ? &info->path : nullptr;
}

const std::string* ScreensRegistryManagerBase::GetScreenId(std::string_view type) const
{
    const ScreenInfo* info = GetScreenInfo(type);
    // A known type with an empty id gives a pointer to an empty string, not null.
    return info ? &info->id : nullptr;
}

const std::string* ScreensRegistryManagerBase::GetPathById(std::string_view screenId) const
{
    // Unlike the type lookups, a miss here is not logged.
    auto it = _pathForId.find(screenId);
    return it == _pathForId.end() ? nullptr : &it->second;
}

} // namespace Orvane
