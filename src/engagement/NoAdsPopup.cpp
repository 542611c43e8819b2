#include "src/engagement/NoAdsPopup.h"

#include "platform/scene/Node.h"

#include <string>

namespace Orvane::Engagement {

void NoAdsPopup::Awake()
{
    UniversalPopup::Awake();
    AddImage(UniversalPopupImageType::Warning)
        .EnableHeaderText(std::string(TitleKey))
        .EnableBodyText(std::string(BodyKey))
        .AddTextButton(UniversalPopupButtonType::YesTextButton, "ok_btn", nullptr, true);
    // Known before the focus comes, so the screen open goes out once, with it.
    SetAnalyticsScreenId(std::string(ScreenId));
}

void NoAdsPopup::RegisterTemplate(Platform::TemplateRegistry& templates)
{
    templates.Register(std::string(TemplatePath), [](Platform::Node& root) {
        root.SetName(std::string(ScreenType));
        BuildView(root, root.AddComponent<NoAdsPopup>());
    });
}

} // namespace Orvane::Engagement
