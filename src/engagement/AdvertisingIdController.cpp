/*
 * Caches one advertising id, with an empty string standing for none yet. A failed read and an
 * empty one look alike, so the next request asks the source again.
 */
#include "src/engagement/AdvertisingIdController.h"

#include "platform/sdk/IAdvertisingIdSource.h"
#include "platform/runtime/LogText.h"
#include "src/core/logging/Vessik.h"

#include <exception>

namespace Orvane::Analytics {

void AdvertisingIdController::Initialize()
{
    _advertisingId = ReadAdvertisingId();
}

bool AdvertisingIdController::TryGetAdvertisingId(std::string& advertisingId)
{
    // Every caller may retry: the platform may hand out the id later.
    if (_advertisingId.empty())
        _advertisingId = ReadAdvertisingId();
    // Written on both outcomes, so a false result leaves the caller with an empty string.
    advertisingId = _advertisingId;
    return !_advertisingId.empty();
}

std::string AdvertisingIdController::ReadAdvertisingId()
{
    try {
        return _source.ReadAdvertisingId();
    } catch (const std::exception& e) {
        Vessik::LogError("Exception while try to receive advertising Id. Exception: " + Platform::ExceptionText(e),
                         LogChannel);
    }
    // Reached only after a caught exception.
    return {};
}

} // namespace Orvane::Analytics
