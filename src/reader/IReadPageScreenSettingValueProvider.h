#pragma once

#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"

namespace Orvane::Reader {

// A setting as the overlay's toggles and dropdowns see it (T is bool or text). OnUpdate is
// raised when the value changed by any way other than the widget's own SetValue.
template <class T>
class IReadPageScreenSettingValueProvider {
public:
    virtual ~IReadPageScreenSettingValueProvider() = default;
    [[nodiscard]] virtual Platform::Subscription SubscribeOnUpdate(Platform::Handler<> handler) = 0;
    virtual T GetValue() const = 0;
    virtual void SetValue(T key) = 0;
};

} // namespace Orvane::Reader
