#pragma once

#include "platform/runtime/Event.h"
#include "src/engagement/EventParameter.h"

#include <map>
#include <memory>
#include <string>

namespace Orvane::Analytics {

// What the install-attribution SDK reported back, as analytics reads it.
class IAppsFlyerData {
public:
    using DataMap = std::map<std::string, EventValue>;

    virtual ~IAppsFlyerData() = default;

    // The latest conversion data; null until the first successful conversion callback.
    virtual std::shared_ptr<const DataMap> ConversionData() const = 0;
    // Raised with the new map when conversion data arrives.
    virtual Platform::Event<std::shared_ptr<const DataMap>>& OnConversionDataChanged() = 0;
};

} // namespace Orvane::Analytics
