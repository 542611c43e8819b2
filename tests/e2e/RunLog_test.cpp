#include "tests/e2e/E2eTest_testsupport.h"

#include "src/backend/identity/LoginMethod.h"
#include "src/backend/requests/catalogue/MailerSubscribeRequest.h"

#include <gtest/gtest.h>

namespace Orvane::E2e {
namespace {

using RunLogTest = E2eTest;

// The fixture checks every entry against the registered secrets; this run makes the app log
// failures of exactly the calls that carry them.
TEST_F(RunLogTest, FailuresOfCallsCarryingCredentialsAreLoggedWithoutThem)
{
    AppRun& app = StartSignedIn();
    const std::string providerToken = "google-user-e2e-4411";
    const std::string email = "reader.e2e@example.org";
    Secret(providerToken);
    Secret(email);

    backEnd.AddFault({{"path", "/api/v2/account/mobile/login/google"}, {"status", 500}, {"times", 1}});
    auto failedLink = app.auth.LinkAccountAsync(Login::LoginMethod::Google, providerToken);
    ASSERT_TRUE(app.WaitFor(failedLink));
    EXPECT_TRUE(failedLink.IsFaulted());
    auto link = app.auth.LinkAccountAsync(Login::LoginMethod::Google, providerToken);
    ASSERT_TRUE(app.WaitFor(link));
    ASSERT_TRUE(link.IsCompletedSuccessfully());
    ASSERT_TRUE(app.auth.BackendToken().has_value());
    Secret(*app.auth.BackendToken());

    backEnd.AddFault({{"path", "/api/v1/mailer/account/subscribe"}, {"status", 500}, {"times", 1}});
    Protocol::MailerSubscribeRequest subscribe;
    subscribe.email = email;
    auto failedSubscribe = subscribe.SendAsync(app.client);
    ASSERT_TRUE(app.WaitFor(failedSubscribe));
    EXPECT_TRUE(failedSubscribe.IsFaulted());
    auto subscribed = subscribe.SendAsync(app.client);
    ASSERT_TRUE(app.WaitFor(subscribed));
    ASSERT_TRUE(subscribed.IsCompletedSuccessfully());

    auto refresh = app.profile.UpdateAccountInfoAsync();
    ASSERT_TRUE(app.WaitFor(refresh));
    ASSERT_TRUE(refresh.GetResult());
    EXPECT_EQ(app.profile.Email(), email);
    EXPECT_FALSE(app.profile.IsGhost());

    // An answer that cannot be read is logged too.
    backEnd.AddFault({{"path", "/api/v2/account/info"}, {"malformed", true}, {"times", 1}});
    auto unreadable = app.profile.UpdateAccountInfoAsync();
    ASSERT_TRUE(app.WaitFor(unreadable));
    EXPECT_FALSE(unreadable.GetResult());

    EXPECT_EQ(log.EntriesWith("Error while process request").size(), 2u);
    EXPECT_EQ(log.EntriesWith("/api/v2/account/mobile/login/google").size(), 1u);
    EXPECT_EQ(log.EntriesWith("/api/v1/mailer/account/subscribe").size(), 1u);
}

} // namespace
} // namespace Orvane::E2e
