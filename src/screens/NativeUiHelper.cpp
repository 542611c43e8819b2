/*
 * Builds two native alerts from localized texts and reports each as an opened screen. Texts are
 * looked up at every call, so a language change shows in the next alert.
 */
#include "src/screens/NativeUiHelper.h"

#include "src/core/logging/Vessik.h"

namespace Orvane {

void NativeUiHelper::ShowSettingsPopup()
{
    const auto& texts = _localizationManager;
    _nativeAlerts.ShowAlert(texts.GetStringByKey("perm_common_title"), texts.GetStringByKey("perm_common_subtitle"),
                            {{texts.GetStringByKey("settings_btn"), false,
                              [] {
                                  // A desktop has no per-app settings page to open.
                                  Logging::Vessik::Log("No app settings page on this platform", LogChannel);
                              }},
                             {texts.GetStringByKey("close_btn"), true, nullptr}});
    // Sent as soon as the alert is requested, whichever button is pressed later.
    SendScreenOpen("native_settings_popup");
}

void NativeUiHelper::ShowErrorPopup()
{
    const auto& texts = _localizationManager;
    _nativeAlerts.ShowAlert(texts.GetStringByKey("oops_popup"), texts.GetStringByKey("no_connection_popup"),
                            {{texts.GetStringByKey("ok_btn"), true, nullptr}});
    SendScreenOpen("native_error_popup");
}

// Reports under the same event name for both alerts; only the id tells them apart.
void NativeUiHelper::SendScreenOpen(const char* screenId)
{
    _analyticsController.SendEvent("screen_open", {{"screen_id", screenId}});
}

} // namespace Orvane
