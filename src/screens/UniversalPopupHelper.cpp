/*
 * Creates the app's ready-made message popups. Most go through ShowMessage, which gives an image,
 * a header, a body and one OK button; the language warning and the failed validation build their
 * own chain because they need two buttons. Each method returns the new popup for further changes,
 * or null when the screen manager made none. Each chain ends with the analytics id, because
 * setting it sends the screen-open event.
 */
#include "src/screens/UniversalPopupHelper.h"

#include "src/core/util/IndexedFormat.h"

namespace Orvane {

// May return null, so the callers check it before they start a chain.
UniversalPopup* UniversalPopupHelper::Create()
{
    return _screenManager.CreateScreen<UniversalPopup>();
}

UniversalPopup* UniversalPopupHelper::ShowMessage(UniversalPopupImageType image, const std::string& headerKey,
                                                  const std::string& bodyKey,
                                                  std::vector<Localization::LocPair> bodyPairs,
                                                  const std::string& analyticsScreenId)
{
    UniversalPopup* popup = Create();
    if (popup == nullptr)
        return nullptr;
    // The null action leaves only the close subscription on the button, so OK simply dismisses the
    // popup.
    popup->AddImage(image)
        .EnableHeaderText(headerKey)
        .EnableBodyText(bodyKey, std::move(bodyPairs))
        .AddTextButton(UniversalPopupButtonType::YesTextButton, "ok_btn", nullptr, true)
        .AddAnalyticsScreenId(analyticsScreenId);
    return popup;
}

// Cancel is added first, so it has index 0 in Buttons and the change button has index 1. Either
// action may be empty; the popup closes after both.
UniversalPopup* UniversalPopupHelper::ShowChangeLanguageWarning(std::function<void()> changeLanguageAction,
                                                                std::function<void()> cancelAction)
{
    UniversalPopup* popup = Create();
    if (popup == nullptr)
        return nullptr;
    popup->AddImage(UniversalPopupImageType::Warning)
        .EnableHeaderText("please_note_popup")
        .EnableBodyText("language_warning")
        .AddTextButton(UniversalPopupButtonType::NoTextButton, "cancel_btn", std::move(cancelAction), true)
        .AddTextButton(UniversalPopupButtonType::YesTextButton, "change_btn", std::move(changeLanguageAction), true)
        .AddAnalyticsScreenId("app_language_change_popup");
    return popup;
}

// Fixes the image and the header, so the error popups below differ only in body key and analytics
// id.
UniversalPopup* UniversalPopupHelper::ShowErrorPopup(const std::string& bodyKey, const std::string& analyticScreenId)
{
    return ShowMessage(UniversalPopupImageType::Warning, "oops_popup", bodyKey, {}, analyticScreenId);
}

// Shares its analytics id with the content error and store login popups; only the body key tells
// the three apart.
PopupScreen* UniversalPopupHelper::ShowNoConnectionPopup()
{
    return ShowErrorPopup("no_connection_popup", "error_popup");
}

PopupScreen* UniversalPopupHelper::ShowContentErrorPopup()
{
    return ShowErrorPopup("content_error_popup", "error_popup");
}

PopupScreen* UniversalPopupHelper::ShowStoreLoginRequiredPopup()
{
    return ShowErrorPopup("authorization_required_google_play", "error_popup");
}

// Has an analytics id of its own, so it is counted apart from the general errors.
PopupScreen* UniversalPopupHelper::ShowAdErrorPopup()
{
    return ShowErrorPopup("ad_reward_error", "ad_reward_error_popup");
}

UniversalPopup* UniversalPopupHelper::ShowPurchaseSuccessPopup()
{
    return ShowMessage(UniversalPopupImageType::Warning, "purchase_ok_caption", "purchase_ok_body", {},
                       "purchase_ok_popup");
}

// Joins the details into one text for the overload below: error 7, domain billing and user 42 give
// "7 billing", then "uid:42" on a second line.
UniversalPopup* UniversalPopupHelper::ShowFailedPurchasePopup(int errorCode, const std::string& domain)
{
    return ShowFailedPurchasePopup(FormatIndexed(
        "{0} {1}\nuid:{2}", {std::to_string(errorCode), domain, std::to_string(_userProfile.GetCurrentUserId())}));
}

// The code reaches the localized body as the value of the pair named "code", so the translated
// text decides where it appears.
UniversalPopup* UniversalPopupHelper::ShowFailedPurchasePopup(const std::string& code)
{
    return ShowMessage(UniversalPopupImageType::Warning, "purchase_error_caption", "purchase_error_body",
                       {Localization::LocPair("code", code.c_str())}, "purchase_failed_popup");
}

// The body mixes a translated sentence with ids, so it is formatted here and set as plain text. It
// therefore keeps its language if the app's language changes while the popup is open.
UniversalPopup* UniversalPopupHelper::ShowFailedValidationPopup(const std::string& errorCode,
                                                                const std::string& transactionId)
{
    UniversalPopup* popup = Create();
    if (popup == nullptr)
        return nullptr;
    popup->AddImage(UniversalPopupImageType::Warning).EnableHeaderText("error_payment_title");
    std::string subtitle;
    // A language without the text shows no body; the manager logs the missing key.
    if (_localizationManager.TryGetLocalizedValue("error_payment_subtitle", true, subtitle))
        popup->EnableNotLocalizedBodyText(
            FormatIndexed("{0}\ncode: {1}\ntid: {2}\nuid:{3}",
                          {subtitle, errorCode, transactionId, std::to_string(_userProfile.GetCurrentUserId())}));
    // Runs on a later tap, after this method has returned, so both strings are captured by value.
    // The helper is captured by pointer and must still exist when the button is pressed.
    auto contactUs = [this, errorCode, transactionId] {
        _supportEmailSender.Send(Analytics::SupportEmailSource::PaymentValidation,
                                 {{"ErrorCode", errorCode}, {"TransactionId", transactionId}});
    };
    // Contact us takes the No button's look and OK the Yes button's; both close the popup, and
    // only the first does something before that.
    popup->AddTextButton(UniversalPopupButtonType::NoTextButton, "contact_us_btn", contactUs, true)
        .AddTextButton(UniversalPopupButtonType::YesTextButton, "ok_btn", nullptr, true)
        .AddAnalyticsScreenId("payment_validation_failed");
    return popup;
}

// Uses the logo in place of the warning image, as this is information and not an error.
UniversalPopup* UniversalPopupHelper::ShowAutoUnlockInfoPopup()
{
    return ShowMessage(UniversalPopupImageType::Logo, "autounlock_info_title", "autounlock_info_subtitle", {},
                       "autounlock_info_popup");
}

UniversalPopup* UniversalPopupHelper::ShowAccountRestoredPopup()
{
    return ShowMessage(UniversalPopupImageType::Warning, "warning_title", "restored_account_prem", {},
                       "account_restored_popup");
}

} // namespace Orvane
