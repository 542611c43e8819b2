/*
 * Applies the shared one-shot wait to events without arguments, completing with a constant true
 * because there is no value to pass on.
 */
#include "src/core/util/AwaitEventOnceUtility.h"

namespace Orvane::Utils {

Platform::Task<bool> AwaitEventOnceUtility::OnceAsync(const std::function<void(const Listener&)>& subscribe,
                                                      std::function<void(const Listener&)> unsubscribe)
{
    return Once<bool>(subscribe, std::move(unsubscribe), [] { return true; });
}

} // namespace Orvane::Utils
