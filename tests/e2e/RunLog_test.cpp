/*
 * Makes calls that carry a provider token or an email address fail, and checks that the app logs
 * the failures without those values. Each value is registered with Secret, and the fixture
 * compares the log entries with the registered ones. Each failing call is then repeated
 * successfully, so the run ends with a linked account and a known email.
 */
#include "tests/e2e/E2eTest_testsupport.h"

#include "src/backend/identity/LoginMethod.h"
#include "src/backend/requests/catalogue/MailerSubscribeRequest.h"

#include <gtest/gtest.h>

namespace Orvane::E2e {
namespace {

// Signs in through the app's own start and registers the resulting token as a secret before
// handing the app back, so the test body only has to register the values it adds.
class RunLogTest : public E2eTest {
protected:
    // A start through the terms; the app's own Google sign-in links the account.
    AppStart& StartWithGoogle()
    {
        Startup::AppEnvironment environment = AppStart::Environment(dataDir.Path(), backEnd.Root());
        AppStart& app = Start(environment);
        EXPECT_TRUE(app.FinishStart());
        EXPECT_NE(app.Managers(), nullptr);
        if (auto token = app.Auth().Token())
            Secret(*token);
        return app;
    }
};

// The fixture checks every entry against the registered secrets; this run makes the app log
// failures of exactly the calls that carry them.
TEST_F(RunLogTest, FailuresOfCallsCarryingCredentialsAreLoggedWithoutThem)
{
    AppStart& app = StartWithGoogle();
    const std::string providerToken = "google-user-e2e-4411";
    const std::string email = "reader.e2e@example.org";
    // Registered before the first call that sends them.
    Secret(providerToken);
    Secret(email);

    // The fault applies once, so the first link attempt fails and the identical second one reaches
    // the real handler.
    backEnd.AddFault({{"path", "/api/v2/account/mobile/login/google"}, {"status", 500}, {"times", 1}});
    auto failedLink = app.Auth().LinkAccountAsync(Login::LoginMethod::Google, providerToken);
    ASSERT_TRUE(app.WaitFor(failedLink));
    EXPECT_TRUE(failedLink.IsFaulted());
    auto link = app.Auth().LinkAccountAsync(Login::LoginMethod::Google, providerToken);
    ASSERT_TRUE(app.WaitFor(link));
    ASSERT_TRUE(link.IsCompletedSuccessfully());
    ASSERT_TRUE(app.Auth().BackendToken().has_value());
    // This token exists only after the link has succeeded, so it cannot be registered earlier.
    Secret(*app.Auth().BackendToken());

    backEnd.AddFault({{"path", "/api/v1/mailer/account/subscribe"}, {"status", 500}, {"times", 1}});
    Protocol::MailerSubscribeRequest subscribe;
    subscribe.email = email;
    auto failedSubscribe = subscribe.SendAsync(app.Client());
    ASSERT_TRUE(app.WaitFor(failedSubscribe));
    EXPECT_TRUE(failedSubscribe.IsFaulted());
    auto subscribed = subscribe.SendAsync(app.Client());
    ASSERT_TRUE(app.WaitFor(subscribed));
    ASSERT_TRUE(subscribed.IsCompletedSuccessfully());

    // The profile learns of the link and the email from the server, so it is refreshed before the
    // checks.
    auto refresh = app.Profile().UpdateAccountInfoAsync();
    ASSERT_TRUE(app.WaitFor(refresh));
    ASSERT_TRUE(refresh.GetResult());
    EXPECT_EQ(app.Profile().Email(), email);
    EXPECT_FALSE(app.Profile().IsGhost());

    // An answer that cannot be read is logged too.
    backEnd.AddFault({{"path", "/api/v2/account/info"}, {"malformed", true}, {"times", 1}});
    auto unreadable = app.Profile().UpdateAccountInfoAsync();
    ASSERT_TRUE(app.WaitFor(unreadable));
    // An unreadable answer shows up as a false result, where the two calls above ended in a
    // faulted task.
    EXPECT_FALSE(unreadable.GetResult());

    EXPECT_EQ(log.EntriesWith("Error while process request").size(), 2u);
    // Each path was called twice but is logged once, so the successful repeat leaves no entry
    // naming it.
    EXPECT_EQ(log.EntriesWith("/api/v2/account/mobile/login/google").size(), 1u);
    EXPECT_EQ(log.EntriesWith("/api/v1/mailer/account/subscribe").size(), 1u);
}

} // namespace
} // namespace Orvane::E2e
