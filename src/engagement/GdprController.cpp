/*
 * Runs the legal-consent step of the start: wait for a stored account to be checked, ask the back
 * end for the consent status, then either finish at once or show the terms popup and finish after
 * the user's acceptance has been posted. Two outcomes are tracked separately. The apply source
 * opens the way for the credentials service, which on a fresh install waits for it before creating
 * an account, while the initialization result tells the rest of the start whether this step
 * succeeded. After a wait the coroutines check a local copy of the lifetime token before they
 * touch members again.
 */
#include "src/engagement/GdprController.h"

#include "platform/scene/Node.h"
#include "src/backend/identity/AuthService.h"
#include "src/backend/requests/catalogue/GetLegalDocumentsConsentStatusRequest.h"
#include "src/backend/requests/catalogue/PostLegalDocumentConsentRequest.h"
#include "src/core/logging/Vessik.h"
#include "src/engagement/AnalyticScreenIds.h"
#include "src/screens/EarlyScreenManager.h"
#include "src/screens/UniversalPopup.h"
#include "src/ui/helpers/TextLinksProcessor.h"

#include <exception>
#include <memory>
#include <stdexcept>

namespace Orvane::Analytics {

namespace {

// Rethrows the stored exception to reach its message, so the pointer must not be null. Anything
// not derived from std::exception reads "unknown error".
std::string MessageOf(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

} // namespace

GdprController::GdprController(EarlyScreenManager& earlyScreenManager, Protocol::IGameClient& client,
                               Platform::DeviceInfo& deviceInfo)
    : _earlyScreenManager(earlyScreenManager), _client(client), _deviceInfo(deviceInfo)
{
}

Platform::Task<> GdprController::StartInitializationAsync(Platform::CancellationToken token)
{
    const Platform::CancellationToken lifetime = _lifetime.Token();
    co_await AsyncInitializationServiceBase::StartInitializationAsync(token);
    if (token.IsCancellationRequested() || lifetime.IsCancellationRequested())
        co_return;
    if (_authService == nullptr) {
        const auto failure =
            std::make_exception_ptr(std::logic_error("GdprController started without the credentials service"));
        // The failure is recorded for those waiting on the initialization task and also thrown to
        // the caller awaiting this coroutine.
        TrySetInitializationException(failure);
        std::rethrow_exception(failure);
    }

    // A stored token: the credentials service checks its account first. A fresh install
    // does not wait, as its credentials service waits for this step instead.
    if (_authService->IsAuthorized()) {
        // The failure is carried out of the handler so that the lifetime check comes before any
        // member is used to report it.
        std::exception_ptr authFailure;
        try {
            Platform::Task<bool> authStart = _authService->InitializationTask();
            // The result is ignored; only a failure of the credentials service matters here.
            co_await authStart;
        } catch (...) {
            authFailure = std::current_exception();
        }
        if (lifetime.IsCancellationRequested())
            co_return;
        if (authFailure) {
            TrySetInitializationException(authFailure);
            std::rethrow_exception(authFailure);
        }
    }

    bool show = false;
    std::exception_ptr statusFailure;
    try {
        const auto request = std::make_shared<Protocol::GetLegalDocumentsConsentStatusRequest>();
        Platform::Task<std::shared_ptr<Protocol::LegalConsentResponseData>> sending = request->SendAsync(_client);
        const std::shared_ptr<Protocol::LegalConsentResponseData> answer = co_await sending;
        if (lifetime.IsCancellationRequested())
            co_return;
        _isUserSubjectToGdpr = answer->gdprApplies;
        // The popup is due when the back end asks for it, or when the regulation applies and the
        // answer has no user id. With shouldShow false, gdprApplies true and user id 5 this gives
        // false; without the id it gives true.
        show = answer->shouldShowConsentScreen || (answer->gdprApplies && !answer->userId.has_value());
        if (answer->documents)
            for (const Protocol::LegalDocumentResource& document : *answer->documents)
                SetDocumentUrl(document.type, document.url);
    } catch (...) {
        statusFailure = std::current_exception();
    }
    if (lifetime.IsCancellationRequested())
        co_return;
    if (statusFailure) {
        Vessik::LogError("Error while try to receive GDPR state " + MessageOf(statusFailure), LogChannel);
        // Recorded before the success call further down, so the failure is the outcome that stays,
        // and the last await of this method throws it. The apply source is still completed, which
        // lets the credentials service go on.
        TrySetInitializationException(statusFailure);
        // Needed because the failure can come after show was set, for instance while the documents
        // are being stored.
        show = false;
    }

    if (show) {
        co_await ShowGdprPopup();
        if (lifetime.IsCancellationRequested())
            co_return;
    } else {
        CompleteGdprApply();
        TrySetInitializationResult(true);
    }
    // The popup may have closed while the consent request is still running, so the step waits for
    // the final outcome here; a recorded failure is thrown from this line.
    co_await InitializationTask();
}

Platform::Task<> GdprController::ShowGdprPopup()
{
    const Platform::CancellationToken lifetime = _lifetime.Token();
    auto* popup = _earlyScreenManager.CreateScreen<UniversalPopup>();
    if (popup == nullptr) {
        // Without the popup nobody can accept: the start fails rather than creating an account.
        const auto failure = std::make_exception_ptr(std::runtime_error("Unable to show the terms popup"));
        Vessik::LogError("Unable to show the terms popup", LogChannel);
        // Failing the apply source as well ends the wait of the credentials service with an error.
        // The caller then meets the same failure at its last await.
        _gdprApplyCompletionSource.TrySetException(failure);
        TrySetInitializationException(failure);
        co_return;
    }
    // Runs detached from the button press; the handler catches failures of its requests itself and
    // records them in the initialization result.
    auto accept = [this] { OnGdprPopupAccepted().Forget(); };
    popup->AddImage(UniversalPopupImageType::Logo)
        .EnableHeaderText(std::string(TitleKey))
        .EnableBodyText(std::string(BodyKey))
        // The body keeps the popup's own text colour: white would vanish on its white panel,
        // and the user would accept terms they cannot read.
        .AddTextButton(UniversalPopupButtonType::YesTextButton, std::string(AcceptKey), accept, true)
        .AddAnalyticsScreenId(std::string(AnalyticScreenIds::GdprPopup));
    // The body links the documents of the status answer.
    if (Localization::TextLocalizer* body = popup->BodyText()) {
        auto& links = body->GetNode().AddComponent<UI::TextLinksProcessor>();
        links.SetGdprController(this);
        links.SetDeviceInfo(&_deviceInfo);
    }
    Platform::Task<bool> closed = popup->ClosedAsync();
    // The user reads the terms as long as they like: no start time limit runs until the tap.
    _termsWait.emplace(WaitForUser());
    co_await closed;
    // The accept handler normally has released the wait already, and resetting an empty optional
    // does nothing. This covers a popup that closes without it.
    if (!lifetime.IsCancellationRequested())
        _termsWait.reset();
}

Platform::Task<> GdprController::OnGdprPopupAccepted()
{
    const Platform::CancellationToken lifetime = _lifetime.Token();
    _termsWait.reset();
    // Must come before the wait for the credentials service below. On a fresh install that service
    // is itself waiting for this signal, so in the opposite order each would wait for the other
    // for ever.
    CompleteGdprApply();
    std::exception_ptr failure;
    try {
        if (!_authService->IsAuthorized()) {
            // The ghost account is being created now.
            Platform::Task<bool> authStart = _authService->InitializationTask();
            co_await authStart;
            if (lifetime.IsCancellationRequested())
                co_return;
        }
        // Consent covers the document types received with the status answer, in their stored
        // order; without documents the list is empty.
        std::vector<std::string> types;
        types.reserve(_docUrlByDocumentType.size());
        for (const auto& [type, url] : _docUrlByDocumentType)
            types.push_back(type);
        const auto request = std::make_shared<Protocol::PostLegalDocumentConsentRequest>(std::move(types));
        Platform::Task<std::shared_ptr<Protocol::EmptyResponse>> sending = request->SendAsync(_client);
        co_await sending;
    } catch (...) {
        failure = std::current_exception();
    }
    if (lifetime.IsCancellationRequested())
        co_return;
    if (failure) {
        Vessik::LogError("Error while try to consent to GDPR " + MessageOf(failure), LogChannel);
        // The apply source was completed at the tap and stays so; only the initialization fails.
        TrySetInitializationException(failure);
        co_return;
    }
    TrySetInitializationResult(true);
}

void GdprController::CompleteGdprApply()
{
    _gdprApplyCompletionSource.TrySetResult(true);
}

void GdprController::SetDocumentUrl(const std::string& type, const std::string& url)
{
    // A known type keeps its position and takes the new address, so no type appears twice and the
    // last address received wins.
    for (auto& [knownType, knownUrl] : _docUrlByDocumentType) {
        if (knownType == type) {
            knownUrl = url;
            return;
        }
    }
    _docUrlByDocumentType.emplace_back(type, url);
}

std::string GdprController::GetDocumentUrl(Protocol::LegalDocumentType documentType) const
{
    // Types are stored under the names the back end sent, so the enum is turned into its name
    // before the search. A type never received gives an empty string.
    const std::string_view name = Protocol::LegalDocumentTypeExtension::StringValue(documentType);
    for (const auto& [type, url] : _docUrlByDocumentType)
        if (type == name)
            return url;
    return {};
}

} // namespace Orvane::Analytics
