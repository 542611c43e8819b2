/*
 * Keeps the advertising id between calls: once non-empty, it is returned without another read
 * until Initialize replaces it with whatever the source then gives.
 */
#pragma once

#include "platform/di/IInitializable.h"
#include "src/engagement/IAdvertisingIdController.h"

#include <string>
#include <string_view>

namespace Platform::Sdk {
class IAdvertisingIdSource;
} // namespace Platform::Sdk

namespace Orvane::Analytics {

class AttController;

// The device's advertising id: read at initialise and again on each request while empty.
class AdvertisingIdController final : public IAdvertisingIdController, public Platform::IInitializable {
public:
    static constexpr std::string_view LogChannel = "AdvertisingIdController";

    // Both arguments are kept as references, so they must outlive this object.
    AdvertisingIdController(AttController& attController, Platform::Sdk::IAdvertisingIdSource& source)
        : _attController(attController), _source(source)
    {
    }

    void Initialize() override;
    bool TryGetAdvertisingId(std::string& advertisingId) override;

private:
    std::string ReadAdvertisingId();

    AttController& _attController;
    Platform::Sdk::IAdvertisingIdSource& _source;
    // Empty means no id yet; there is no separate flag.
    std::string _advertisingId;
};

} // namespace Orvane::Analytics
