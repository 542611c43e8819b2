#include "src/ui/ContentLoaderPool.h"

#include "src/ui/ContentLoader.h"

namespace Orvane::UI {

ContentLoaderPool::ContentLoaderPool(Platform::HttpClient* httpClient) : _httpClient(httpClient) { }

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
    loader->_cancellationTokenSource = Platform::CancellationTokenSource();
    return loader;
}

} // namespace Orvane::UI
