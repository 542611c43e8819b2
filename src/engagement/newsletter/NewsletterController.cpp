/*
 * Keeps the newsletter status of the signed-in account up to date and sends subscription requests.
 * Initialize asks for the reward and follows the login status; a sign-in reads the subscription
 * status and a sign-out clears it. Answers arrive through request wrappers, are stored in optional
 * fields and are announced by events. A successful subscribe request does not change the status
 * itself but triggers a new read.
 */
#include "src/engagement/newsletter/NewsletterController.h"

#include "platform/runtime/EngineLog.h"
#include "src/backend/requests/catalogue/GetSkuListRequest.h"
#include "src/backend/requests/catalogue/MailerGetSubscriptionsRequest.h"
#include "src/backend/requests/catalogue/MailerSubscribeRequest.h"
#include "src/community/ILoginController.h"
#include "src/core/config/FirebaseNames.h"
#include "src/core/config/GameBalanceController.h"
#include "src/core/config/records/NewsletterConfig.h"
#include "src/core/logging/Vessik.h"

namespace Orvane::Engagement {

NewsletterController::NewsletterController(Login::ILoginController& loginController, Protocol::IGameClient& client,
                                           Config::GameBalanceController& gameBalance)
    : _loginController(loginController), _client(client), _gameBalance(gameBalance)
{
}

NewsletterController::~NewsletterController()
{
    Dispose();
}

void NewsletterController::Initialize()
{
    _config = _gameBalance.GetConfig<NewsletterConfig>(FirebaseNames::NewsletterConfig);
    auto skuRequest = std::make_shared<Protocol::GetSkuListRequest>();
    // Without a config the request still goes ahead, with an empty product id.
    skuRequest->productId = _config ? _config->rewardAmountSku : std::string();
    _newsletterSkuRequestWrapper =
        std::make_unique<Protocol::RequestWrapper<Protocol::GetSkuListResponse>>(std::move(skuRequest), _client);
    _skuAnswers = _newsletterSkuRequestWrapper->OnResponseOrNull().Subscribe(
        [this](const std::shared_ptr<Protocol::GetSkuListResponse>& response) { OnNewsletterSkuReceived(response); });
    _loginStatus = _loginController.OnLoginStatusChanged().Subscribe(
        [this](bool isLoggedIn) { OnLoginStatusChanged(isLoggedIn); });
    // The event reports only changes, so the current status is passed in by hand; an account
    // already signed in would otherwise never have its status read.
    OnLoginStatusChanged(_loginController.IsLoggedIn());
}

// The destructor calls this again after an explicit Dispose, so each step has to bear being
// repeated.
void NewsletterController::Dispose()
{
    // Lets a SubscribeAsync that is still suspended end without touching this object.
    _lifetime.Cancel();
    _skuAnswers.Reset();
    _subscriptionsAnswers.Reset();
    if (_newsletterSkuRequestWrapper)
        _newsletterSkuRequestWrapper->Dispose();
    if (_getSubscriptionsRequestWrapper)
        _getSubscriptionsRequestWrapper->Dispose();
    _loginStatus.Reset();
}

bool NewsletterController::IsLoggedIn() const
{
    return _loginController.IsLoggedIn();
}

bool NewsletterController::IsSubscribedBy(const Protocol::MailerGetSubscriptionsResponse& response)
{
    // A missing unsubscription counts as 0, and equal times count as unsubscribed: 200 against 100
    // gives true, 100 against 100 gives false.
    return response.subscribedAt.has_value() && response.unsubscribedAt.value_or(0) < *response.subscribedAt;
}

void NewsletterController::OnLoginStatusChanged(bool isLoggedIn)
{
    // Signing in raises no event here; the status answer does that later.
    if (isLoggedIn) {
        RefreshSubscriptions();
        return;
    }
    _isRewardReceived.reset();
    _isSubscribed.reset();
    _isEmailConfirmed.reset();
    _onStateChanged.Invoke();
}

// The wrapper and its subscription are made on the first call and reused afterwards, so an answer
// is not handled twice.
void NewsletterController::RefreshSubscriptions()
{
    if (_getSubscriptionsRequestWrapper) {
        _getSubscriptionsRequestWrapper->Refresh();
        return;
    }
    _getSubscriptionsRequestWrapper =
        std::make_unique<Protocol::RequestWrapper<Protocol::MailerGetSubscriptionsResponse>>(
            std::make_shared<Protocol::MailerGetSubscriptionsRequest>(), _client);
    _subscriptionsAnswers = _getSubscriptionsRequestWrapper->OnResponseOrNull().Subscribe(
        [this](const std::shared_ptr<Protocol::MailerGetSubscriptionsResponse>& response) {
            OnSubscriptionsInfoReceived(response);
        });
}

void NewsletterController::OnSubscriptionsInfoReceived(
    const std::shared_ptr<Protocol::MailerGetSubscriptionsResponse>& response)
{
    // A null answer keeps the last known status and raises no event.
    if (!response)
        return;
    _email = response->email;
    _isSubscribed = IsSubscribedBy(*response);
    _isEmailConfirmed = response->emailVerified;
    _onStateChanged.Invoke();
}

void NewsletterController::OnNewsletterSkuReceived(const std::shared_ptr<Protocol::GetSkuListResponse>& response)
{
    // Cleared first, so an answer without a usable first entry leaves no old amount behind. The
    // event is then not raised.
    _coinsRewardAmount.reset();
    if (response && response->data && !response->data->empty() && response->data->front())
        _coinsRewardAmount = response->data->front()->coinsAmount;
    if (_coinsRewardAmount)
        _onCoinsRewardAmountChanged.Invoke(*_coinsRewardAmount);
}

void NewsletterController::SubscribeToNewsletter(std::string email)
{
    // Stored before the answer, so Email() can already show the requested address. The copy has to
    // precede the move below.
    _email = email;
    SubscribeAsync(std::move(email), _lifetime.Token()).Forget();
}

// Both parameters are taken by value because the coroutine outlives the call that started it.
Platform::Task<> NewsletterController::SubscribeAsync(std::string email, Platform::CancellationToken lifetime)
{
    Protocol::MailerSubscribeRequest request;
    request.email = std::move(email);
    std::exception_ptr failure;
    try {
        Platform::Task<std::shared_ptr<Protocol::MailerSubscribeResponse>> sending =
            request.SendAsync(_client, lifetime);
        co_await sending;
    } catch (...) {
        failure = std::current_exception();
    }
    // Checked before the failure is logged and before members are used, since the controller may
    // be gone after cancellation. The token is the coroutine's own copy.
    if (lifetime.IsCancellationRequested())
        co_return;
    if (failure) {
        // The client masks the address in what it logs; the exception carries only the answer.
        Vessik::LogError("Error in MailerSubscribeRequest: " + Platform::EngineLog::Describe(failure), LogChannel);
        co_return;
    }
    UpdateSubscriptionStatus();
}

void NewsletterController::UpdateSubscriptionStatus()
{
    // While signed out there is no status to read, so a subscription sent then leads to no
    // refresh.
    if (IsLoggedIn())
        RefreshSubscriptions();
}

} // namespace Orvane::Engagement
