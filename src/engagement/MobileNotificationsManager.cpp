/*
 * Ties this service's start to two others by giving their initialization tasks to the base class.
 * Both are held by reference, so they must outlive this object.
 */
#include "src/engagement/MobileNotificationsManager.h"

namespace Orvane::Analytics {

MobileNotificationsManager::MobileNotificationsManager(const AsyncInitializationServiceBase& cmpManager,
                                                       const AsyncInitializationServiceBase& appLovinManager)
    : _cmpManager(cmpManager), _appLovinManager(appLovinManager)
{
}

std::vector<Platform::Task<bool>> MobileNotificationsManager::DependentServices() const
{
    return {_cmpManager.InitializationTask(), _appLovinManager.InitializationTask()};
}

} // namespace Orvane::Analytics
