/*
 * Tells a 503 answer from other start failures and shows the popups for both kinds. The check
 * looks at the failure itself and one level below it. Both popups are built by the same method and
 * differ only in their text keys and analytics id.
 */
#include "app/startup/StartFailurePopups.h"

#include "src/backend/client/NetworkException.h"
#include "src/screens/IScreenManager.h"
#include "src/screens/UniversalPopup.h"

namespace Orvane::Startup {

namespace {

bool Is503(const std::exception_ptr& failure)
{
    // Rethrowing a null exception_ptr is undefined, so it is ruled out first.
    if (!failure)
        return false;
    try {
        std::rethrow_exception(failure);
    } catch (const Network::NetworkException& exception) {
        return exception.statusCode == StartFailurePopups::ServiceUnavailableStatusCode;
    } catch (...) {
        return false;
    }
}

// Expects a non-null failure. A network failure yields its own inner one, a standard nested
// exception its nested pointer, and anything else null, which Is503 answers with false.
std::exception_ptr DirectInner(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const Network::NetworkException& exception) {
        return exception.InnerException();
    } catch (const std::nested_exception& nested) {
        return nested.nested_ptr();
    } catch (...) {
        return nullptr;
    }
}

} // namespace

bool StartFailurePopups::IsStatus503(const std::exception_ptr& failure)
{
    // A 500 around a 503 passes on the second test; 500 around 502 around 503 fails, as only the
    // 502 is looked at.
    return Is503(failure) || (failure && Is503(DirectInner(failure)));
}

void StartFailurePopups::ShowFailurePopup(std::function<void()> onButton)
{
    Show("oops_popup", "no_connection_popup", "ok_btn", "error_popup", std::move(onButton));
}

void StartFailurePopups::ShowServiceUnavailablePopup(std::function<void()> onButton)
{
    Show("server_unavailable_title", "server_unavailable_subtitle", "got_it_btn", "service_unavailable_popup",
         std::move(onButton));
}

void StartFailurePopups::Show(const char* headerKey, const char* bodyKey, const char* buttonKey, const char* screenId,
                              std::function<void()> onButton)
{
    auto* popup = dynamic_cast<UniversalPopup*>(_earlyScreenManager.CreateScreen(UniversalPopup::ScreenType));
    // Without a popup onButton is dropped uncalled.
    if (!popup)
        return;
    popup->AddImage(UniversalPopupImageType::Warning)
        .EnableHeaderText(headerKey)
        .EnableBodyText(bodyKey)
        .AddTextButton(UniversalPopupButtonType::YesTextButton, buttonKey, std::move(onButton), true)
        .AddAnalyticsScreenId(screenId);
}

} // namespace Orvane::Startup
