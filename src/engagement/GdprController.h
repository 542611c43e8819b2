#pragma once

#include "platform/runtime/TaskCompletionSource.h"
#include "src/backend/records/LegalDocumentType.h"
#include "src/core/startup/AsyncInitializationServiceBase.h"
#include "src/engagement/IGdprController.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {
class DeviceInfo;
} // namespace Platform

namespace Orvane {
class EarlyScreenManager;
} // namespace Orvane

namespace Orvane::Protocol {
class IGameClient;
} // namespace Orvane::Protocol

namespace Orvane::Login {
class AuthService;
} // namespace Orvane::Login

namespace Orvane::Analytics {

// The legal-consent step at start: asks the back end whether the user must accept the legal
// documents, shows the terms popup on the early stack when needed and records the
// acceptance. Keeps the documents' addresses for the links of the rest of the app.
class GdprController final : public AsyncInitializationServiceBase, public IGdprController {
public:
    static constexpr std::string_view LogChannel = "GdprController";
    static constexpr std::string_view TitleKey = "terms_popup_title";
    static constexpr std::string_view BodyKey = "mob_terms_popup_subtitle";
    static constexpr std::string_view AcceptKey = "yes_btn";

    // The device opens the documents linked from the popup's body.
    GdprController(EarlyScreenManager& earlyScreenManager, Protocol::IGameClient& client,
                   Platform::DeviceInfo& deviceInfo);

    // The credentials service is built with this controller, so it is handed over once both
    // exist, before the start.
    void SetAuthService(Login::AuthService& authService) { _authService = &authService; }

    Platform::Task<> StartInitializationAsync(Platform::CancellationToken token) override;

    Platform::Task<> GdprApplyTask() const override { return _gdprApplyCompletionSource.GetTask(); }
    bool IsGdprApplied() const { return _gdprApplyCompletionSource.GetTask().IsCompleted(); }
    std::optional<bool> IsUserSubjectToGdpr() const { return _isUserSubjectToGdpr; }
    std::string GetDocumentUrl(Protocol::LegalDocumentType documentType) const override;

private:
    Platform::Task<> ShowGdprPopup();
    Platform::Task<> OnGdprPopupAccepted();
    void CompleteGdprApply();
    void SetDocumentUrl(const std::string& type, const std::string& url);

    EarlyScreenManager& _earlyScreenManager;
    Protocol::IGameClient& _client;
    Platform::DeviceInfo& _deviceInfo;
    Login::AuthService* _authService = nullptr;
    Platform::TaskCompletionSource<bool> _gdprApplyCompletionSource;
    std::optional<bool> _isUserSubjectToGdpr;
    // Type name -> address, in the order the types were first received.
    std::vector<std::pair<std::string, std::string>> _docUrlByDocumentType;
    // Held from the terms popup's opening to the user's tap.
    std::optional<UserWait> _termsWait;
    Platform::CancellationTokenSource _lifetime;
};

} // namespace Orvane::Analytics
