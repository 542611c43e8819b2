/*
 * Looks up the reader's screen manager by its interface and falls back to the concrete class; the
 * result is null when neither can be resolved.
 */
#include "src/reader/navigation/ReaderNavigationServices.h"

#include "platform/di/Container.h"
#include "src/reader/IReadPageScreenManager.h"
#include "src/reader/screen/ReadPageScreenManager.h"

namespace Orvane::Reader {

IReadPageScreenManager* ReaderNavigationServices::ResolveReadPageScreenManager(Platform::Container& container)
{
    if (auto* manager = container.TryResolve<IReadPageScreenManager>())
        return manager;
    return container.TryResolve<ReadPageScreenManager>();
}

} // namespace Orvane::Reader
