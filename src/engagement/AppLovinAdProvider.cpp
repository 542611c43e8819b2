#include "src/engagement/AppLovinAdProvider.h"

#include "src/engagement/AppLovinManager.h"

namespace Orvane::Analytics {

AppLovinAdProvider::AppLovinAdProvider(const AppLovinManager& appLovinManager) : _appLovinManager(appLovinManager) { }

std::vector<Platform::Task<bool>> AppLovinAdProvider::DependentServices() const
{
    return {_appLovinManager.InitializationTask()};
}

} // namespace Orvane::Analytics
