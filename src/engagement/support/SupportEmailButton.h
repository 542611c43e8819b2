#pragma once

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "platform/scene/TemplateRegistry.h"
#include "src/engagement/ISupportEmailSender.h"

#include <string_view>

namespace Platform {
class Button;
}

namespace Orvane::Analytics {

// A button that opens a support e-mail of its source, with no extra lines.
class SupportEmailButton final : public Platform::Component {
public:
    // Hosts (the profile screen) instantiate it by this name.
    static constexpr std::string_view TemplatePath = "Support/SupportEmailButton";
    static constexpr std::string_view LabelKey = "contact_us_btn";

    void Inject(Platform::Container& container) override;
    void Awake() override;
    void OnDestroy() override;

    void SetButton(Platform::Button* button) { _button = button; }
    void SetSource(SupportEmailSource source) { _source = source; }
    SupportEmailSource Source() const { return _source; }

    void Press();

    static void RegisterTemplate(Platform::TemplateRegistry& templates);

private:
    Platform::Button* _button = nullptr;
    SupportEmailSource _source = SupportEmailSource::Support;
    ISupportEmailSender* _sender = nullptr;
    Platform::Subscription _click;
};

} // namespace Orvane::Analytics
