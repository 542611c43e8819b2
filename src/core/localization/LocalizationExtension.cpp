/*
 * Forwards the static Localize calls to one manager pointer shared by the whole process. The
 * pointer is set from outside through SetLocalizationManager, and each overload tests it with
 * CheckManager before using it.
 */
#include "src/core/localization/LocalizationExtension.h"

#include "src/core/logging/Vessik.h"

namespace Orvane::Localization {

namespace {
// Not owned. LocalizationManager takes itself out of here when it is disposed or destroyed, so the
// pointer does not outlive it.
ILocalizationManager* g_localizationManager = nullptr;
}

void LocalizationExtension::SetLocalizationManager(ILocalizationManager* localizationManager)
{
    g_localizationManager = localizationManager;
}

ILocalizationManager* LocalizationExtension::LocalizationManager()
{
    return g_localizationManager;
}

bool LocalizationExtension::CheckManager()
{
    if (g_localizationManager)
        return true;
    Vessik::LogError("Null reference to LocalizationManager", LogChannel);
    return false;
}

std::string LocalizationExtension::Localize(const std::string& key)
{
    // A bare key in the result means no manager was registered; a key that LocalizationManager
    // cannot find comes back in brackets, as "[key]".
    return CheckManager() ? g_localizationManager->GetStringByKey(key) : key;
}

std::string LocalizationExtension::Localize(const std::string& key, const std::string& substitutionKey,
                                            const std::string& substitionValue)
{
    return CheckManager() ? g_localizationManager->GetStringByKey(key, substitutionKey, substitionValue) : key;
}

std::string LocalizationExtension::Localize(const std::string& key, const LocPair& first, const LocPair& second)
{
    return CheckManager() ? g_localizationManager->GetStringByKey(key, first, second) : key;
}

std::string LocalizationExtension::Localize(const std::string& key, const LocPair& first, const LocPair& second,
                                            const LocPair& third)
{
    return CheckManager() ? g_localizationManager->GetStringByKey(key, first, second, third) : key;
}

} // namespace Orvane::Localization
