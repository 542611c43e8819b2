#pragma once

#include <string>

namespace Orvane::Analytics {

// The install-attribution service as the back-end client sees it.
class IAppsFlyerManager {
public:
    virtual ~IAppsFlyerManager() = default;

    // The attribution SDK's device id for this install; empty before it has one.
    virtual std::string AppsflyerId() const = 0;
};

} // namespace Orvane::Analytics
