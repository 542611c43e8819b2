#pragma once

#include "platform/device/DeviceInfo.h"
#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"

#include <string>
#include <string_view>

namespace Orvane::UI {

// Opens its address in the browser; shown only while it has one.
class UrlButton : public Platform::Component {
public:
    static constexpr std::string_view LogChannel = "UrlButton";

    void Inject(Platform::Container& container) override;
    void SetDeviceInfo(Platform::DeviceInfo* deviceInfo) { _deviceInfo = deviceInfo; }
    void SetButton(Platform::Button* button) { _button = button; }

    // An empty address hides the button; a hidden button keeps its old address.
    void SetUp(const std::string& url);
    const std::string& Url() const { return _url; }

    void OnEnable() override;
    void OnDisable() override { _click.Reset(); }

private:
    void OnClick();

    std::string _url;
    Platform::Button* _button = nullptr;
    Platform::DeviceInfo* _deviceInfo = nullptr;
    Platform::Subscription _click;
};

} // namespace Orvane::UI
