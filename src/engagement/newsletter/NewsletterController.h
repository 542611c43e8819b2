/*
 * Declares the controller that holds the newsletter status and the reward amount for the screens
 * to show. Readers take the current values from the getters and follow changes through the two
 * events. Initialize has to run before values arrive, and Dispose ends the requests and
 * subscriptions.
 */
#pragma once

#include "platform/di/IDisposable.h"
#include "platform/di/IInitializable.h"
#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "src/backend/records/responses/GetSkuListResponse.h"
#include "src/backend/records/responses/MailerGetSubscriptionsResponse.h"
#include "src/backend/requests/RequestWrapper.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Orvane {
struct NewsletterConfig;
namespace Config {
class GameBalanceController;
}
namespace Login {
class ILoginController;
}
} // namespace Orvane

namespace Orvane::Engagement {

// The account's newsletter subscription and the coins offered for it.
class NewsletterController final : public Platform::IInitializable, public Platform::IDisposable {
public:
    static constexpr std::string_view LogChannel = "NewsletterController";

    NewsletterController(Login::ILoginController& loginController, Protocol::IGameClient& client,
                         Config::GameBalanceController& gameBalance);
    ~NewsletterController() override;
    // Not copyable, because the subscribed callbacks hold a pointer to this object.
    NewsletterController(const NewsletterController&) = delete;
    NewsletterController& operator=(const NewsletterController&) = delete;

    void Initialize() override;
    void Dispose() override;

    // Null until a status answer says otherwise, and again after a sign-out.
    std::optional<bool> IsSubscribed() const { return _isSubscribed; }
    // Set together with IsSubscribed from the same answer, and cleared with it.
    std::optional<bool> IsEmailConfirmed() const { return _isEmailConfirmed; }
    std::optional<bool> IsRewardReceived() const { return _isRewardReceived; }
    // The address of the last status answer or of the last subscription asked for.
    const std::string& Email() const { return _email; }
    // Empty until an answer with a first entry that carries an amount arrives.
    std::optional<int> CoinsRewardAmount() const { return _coinsRewardAmount; }
    bool IsLoggedIn() const;

    // Raised after a non-null status answer and after a sign-out, without saying which value
    // changed.
    Platform::Event<>& OnStateChanged() { return _onStateChanged; }
    // Raised only when there is an amount. A late subscriber should read CoinsRewardAmount() too,
    // as the event is not repeated for it.
    Platform::Event<int>& OnCoinsRewardAmountChanged() { return _onCoinsRewardAmountChanged; }

    // Returns at once. A failure is logged and not reported to the caller, and the status is left
    // as it was.
    void SubscribeToNewsletter(std::string email);
    // Reads the status again when signed in.
    void UpdateSubscriptionStatus();

    // Subscribed since a later time than any unsubscription.
    static bool IsSubscribedBy(const Protocol::MailerGetSubscriptionsResponse& response);

private:
    void OnLoginStatusChanged(bool isLoggedIn);
    void RefreshSubscriptions();
    void OnSubscriptionsInfoReceived(const std::shared_ptr<Protocol::MailerGetSubscriptionsResponse>& response);
    void OnNewsletterSkuReceived(const std::shared_ptr<Protocol::GetSkuListResponse>& response);
    Platform::Task<> SubscribeAsync(std::string email, Platform::CancellationToken lifetime);

    // These three are references, so the services must outlive the controller.
    Login::ILoginController& _loginController;
    Protocol::IGameClient& _client;
    Config::GameBalanceController& _gameBalance;
    std::optional<bool> _isSubscribed;
    std::optional<bool> _isEmailConfirmed;
    std::optional<bool> _isRewardReceived;
    std::string _email;
    Platform::Event<> _onStateChanged;
    std::optional<int> _coinsRewardAmount;
    Platform::Event<int> _onCoinsRewardAmountChanged;
    std::shared_ptr<NewsletterConfig> _config;
    std::unique_ptr<Protocol::RequestWrapper<Protocol::GetSkuListResponse>> _newsletterSkuRequestWrapper;
    // Null until the first status read, which is how RefreshSubscriptions tells creating from
    // refreshing.
    std::unique_ptr<Protocol::RequestWrapper<Protocol::MailerGetSubscriptionsResponse>> _getSubscriptionsRequestWrapper;
    Platform::Subscription _skuAnswers;
    Platform::Subscription _subscriptionsAnswers;
    Platform::Subscription _loginStatus;
    // Cancelled by Dispose and not renewed, so a later subscribe request would start with a
    // cancelled token.
    Platform::CancellationTokenSource _lifetime;
};

} // namespace Orvane::Engagement
