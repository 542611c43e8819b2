#include "src/engagement/AppLovinManager.h"

namespace Orvane::Analytics {

AppLovinManager::AppLovinManager(const AsyncInitializationServiceBase& attController,
                                 const AsyncInitializationServiceBase& gdprController,
                                 const AsyncInitializationServiceBase& cmpManager)
    : _attController(attController), _gdprController(gdprController), _cmpManager(cmpManager)
{
}

std::vector<Platform::Task<bool>> AppLovinManager::DependentServices() const
{
    return {_attController.InitializationTask(), _gdprController.InitializationTask(),
            _cmpManager.InitializationTask()};
}

} // namespace Orvane::Analytics
