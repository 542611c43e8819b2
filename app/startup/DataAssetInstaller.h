#pragma once

#include "platform/di/Container.h"

namespace Orvane::Startup {

// The data assets the services read, one instance each under its own type: the novel text
// settings and the reader's theme repository. (The community sharing settings come with the
// community.)
class DataAssetInstaller {
public:
    static void InstallBindings(Platform::Container& container);
};

} // namespace Orvane::Startup
