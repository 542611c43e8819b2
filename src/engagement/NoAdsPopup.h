#pragma once

#include "platform/scene/TemplateRegistry.h"
#include "src/screens/UniversalPopup.h"

#include <string_view>

namespace Orvane::Engagement {

// Tells the reader that no rewarded video can be shown now; its OK button closes it.
class NoAdsPopup final : public UniversalPopup {
public:
    static constexpr std::string_view ScreenType = "NoAdsPopup";
    static constexpr std::string_view TemplatePath = "Popups/NoAdsPopup";
    static constexpr std::string_view ScreenId = "no_ads_popup";
    static constexpr std::string_view TitleKey = "no_ads_title";
    static constexpr std::string_view BodyKey = "no_ads_desc";

    void Awake() override;

    static void RegisterTemplate(Platform::TemplateRegistry& templates);
};

} // namespace Orvane::Engagement
