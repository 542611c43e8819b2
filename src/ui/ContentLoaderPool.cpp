#include "src/ui/ContentLoaderPool.h"

#include "src/ui/ContentLoader.h"

namespace Orvane::UI {

ContentLoaderPool::ContentLoaderPool(Platform::HttpClient* httpClient, std::filesystem::path temporaryCachePath)
    : _httpClient(httpClient), _temporaryCachePath(std::move(temporaryCachePath))
{
    _free.reserve(InitialCapacity);
}

ContentLoaderPool::~ContentLoaderPool()
{
    _lifetime.Cancel();
    for (const std::unique_ptr<ContentLoader>& loader : _all)
        loader->_cancellationTokenSource.Cancel();
}

ContentLoader* ContentLoaderPool::GetFromPool()
{
    ContentLoader* loader;
    if (_free.empty()) {
        _all.push_back(std::unique_ptr<ContentLoader>(new ContentLoader(*this)));
        loader = _all.back().get();
    } else {
        loader = _free.back();
        _free.pop_back();
    }
    loader->_inPool = false;
    ++loader->_stamp;
    loader->_cancellationTokenSource = Platform::CancellationTokenSource();
    return loader;
}

void ContentLoaderPool::Return(ContentLoader* loader)
{
    // Beyond the idle limit a loader is no longer handed out; it stays allocated until the pool
    // goes, since a load of its last owner may still be in flight.
    if (_free.size() < MaxIdleLoaders)
        _free.push_back(loader);
}

} // namespace Orvane::UI
