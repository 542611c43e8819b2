/*
 * Builds the popup that explains a pass, picking its header, body and analytics id by pass type
 * and adding a logo and one OK button.
 */
#include "src/commerce/PassManager.h"

#include "src/screens/IScreenManager.h"
#include "src/screens/UniversalPopup.h"

namespace Orvane::Commerce {

namespace {

struct PassTexts {
    const char* headerKey;
    const char* bodyKey;
    const char* screenId;
};

PassTexts TextsOf(PassType passType)
{
    switch (passType) {
    case PassType::AdPass:
        return {"tag_ad_pass", "ad_pass_popup_desc", "ad_pass_info_popup"};
    case PassType::DailyPass:
        return {"tag_daily_pass", "daily_pass_popup_desc", "daily_pass_info_popup"};
    case PassType::None:
        break;
    }
    // PassType::None ends here: its popup still opens, with empty keys.
    return {"", "", ""};
}

} // namespace

UniversalPopup* PassManager::ShowPassPopup(PassType passType)
{
    UniversalPopup* popup = _screenManager.CreateScreen<UniversalPopup>();
    // Without a popup there is nothing to fill in, so callers must be ready for null.
    if (popup == nullptr)
        return nullptr;
    const PassTexts texts = TextsOf(passType);
    popup->AddImage(UniversalPopupImageType::Logo)
        .EnableHeaderText(texts.headerKey)
        .EnableBodyText(texts.bodyKey)
        .AddTextButton(UniversalPopupButtonType::YesTextButton, "ok_btn", nullptr, true)
        .AddAnalyticsScreenId(texts.screenId);
    return popup;
}

} // namespace Orvane::Commerce
