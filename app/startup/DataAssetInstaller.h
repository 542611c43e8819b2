#pragma once

#include "platform/di/Container.h"

namespace Orvane::Startup {

// The data assets the services read, one instance each under its own type: the novel text
// settings, the reader's theme repository and the community's sharing pictures and texts.
class DataAssetInstaller {
public:
    static void InstallBindings(Platform::Container& container);
};

} // namespace Orvane::Startup
