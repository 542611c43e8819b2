#pragma once

namespace Platform {
class Container;
}

namespace Orvane::Reader {

class IReadPageScreenManager;

struct ReaderNavigationServices final {
    // The reader's entry point, bound under its interface or as the open flow itself.
    static IReadPageScreenManager* ResolveReadPageScreenManager(Platform::Container& container);
};

} // namespace Orvane::Reader
