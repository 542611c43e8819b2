/*
 * Checks the legal-consent step against a fake client whose calls are answered by hand. A typical
 * test builds a harness, starts the credentials service and the start chain, runs the frames,
 * answers the status request and then looks at the popup, the recorded calls and the tasks. Calls
 * are identified by their index in the order sent, with -1 for a call that was not made, so the
 * index checks also prove the order. Whether a token is stored before the start selects between
 * the returning user and the fresh install.
 */
#include "src/engagement/ConsentHarness_testsupport.h"

#include "src/backend/records/LegalDocumentType.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Orvane::Testing {
namespace {

using Network::HttpMethod;
using Protocol::LegalDocumentType;

// Matches a whole journal line, not a part of it.
bool HasEntry(const Journal& journal, const std::string& line)
{
    return std::find(journal.begin(), journal.end(), line) != journal.end();
}

// Searching backwards from position 0 can match only at the start, so this tests for a prefix
// without scanning the rest of the line.
long CountStarting(const std::vector<std::string>& lines, const std::string& prefix)
{
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
}

// Runs the popup rule through a table, with a new harness for each row so that no state carries
// over.
TEST(GdprController, ThePopupShowsWhenAskedOrWhenTheRegulationAppliesToAnUnknownUser)
{
    struct Case {
        const char* name;
        bool shouldShow;
        bool gdprApplies;
        std::optional<int> userId;
        bool popup;
    };
    // In the first row the regulation applies but user id 5 is known, so neither half of the rule
    // holds. In the second the user is unknown, but the regulation does not apply. The third needs
    // only the explicit request, and the fourth needs the regulation and the missing id together.
    const std::vector<Case> cases = {
        {"known user, nothing to show", false, true, 5, false},
        {"outside the regulation, unknown user", false, false, std::nullopt, false},
        {"asked to show", true, false, 5, true},
        {"regulation applies to an unknown user", false, true, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConsentHarness h;
        h.StoreToken();
        h.StartAuth();
        h.StartChain();
        h.Frames();
        h.AnswerStatus(ConsentHarness::Status(c.shouldShow, c.gdprApplies, c.userId));
        EXPECT_EQ(h.Popup() != nullptr, c.popup);
        // Without a popup everything completes as soon as the answer arrives; with one, the apply
        // signal, the initialization and the start all stay open until the tap.
        EXPECT_EQ(h.gdpr.IsGdprApplied(), !c.popup);
        EXPECT_EQ(h.gdpr.IsInitializationCompleted(), !c.popup);
        EXPECT_EQ(h.gdprStart.IsCompleted(), !c.popup);
        EXPECT_EQ(h.gdpr.IsUserSubjectToGdpr(), std::optional<bool>(c.gdprApplies));
        // The tracking step follows the legal one.
        EXPECT_EQ(h.att.IsInitializationCompleted(), !c.popup);
    }
}

// Follows the whole fresh install. The expected calls are the status request at index 0, the
// account creation at 1 and the consent at 2.
TEST(GdprController, AFreshInstallCreatesItsGhostAccountOnlyAfterTheTermsAreAccepted)
{
    ConsentHarness h;
    h.StartAuth();
    h.StartChain();
    h.Frames();
    // No token: the status is asked at once, and the credentials service waits.
    ASSERT_EQ(h.CallCount(), 1);
    ASSERT_EQ(h.CallTo(HttpMethod::Get, ConsentHarness::ConsentPath), 0);
    h.AnswerStatus(ConsentHarness::Status(false, true, std::nullopt));

    UniversalPopup* popup = h.Popup();
    ASSERT_NE(popup, nullptr);
    // A second passes with the popup open, to show that waiting alone neither creates the account
    // nor completes the step.
    h.t.loop.Advance(1000);
    h.Frames();
    EXPECT_EQ(h.CallTo(HttpMethod::Post, ConsentHarness::GhostPath), -1);
    EXPECT_FALSE(h.gdpr.IsGdprApplied());
    EXPECT_FALSE(h.gdprStart.IsCompleted());

    popup->PressButton(0);
    h.Frames();
    EXPECT_TRUE(h.gdpr.IsGdprApplied());
    const int ghost = h.CallTo(HttpMethod::Post, ConsentHarness::GhostPath);
    ASSERT_EQ(ghost, 1);
    // The consent is recorded for the new account, so only once the account exists.
    EXPECT_EQ(h.CallTo(HttpMethod::Post, ConsentHarness::ConsentPath), -1);
    h.client.Answer(static_cast<std::size_t>(ghost), 200, R"({"token":"new-ghost","user_id":"812"})");
    h.Frames();

    const int consent = h.CallTo(HttpMethod::Post, ConsentHarness::ConsentPath);
    ASSERT_EQ(consent, 2);
    // The endpoint consents for the account as a whole: no query and no body.
    EXPECT_EQ(h.client.calls[2].url, ConsentHarness::ConsentPath);
    EXPECT_FALSE(h.client.calls[2].body.has_value());
    // The tap has opened the way for the account, but the step itself counts as done only when the
    // consent request is answered.
    EXPECT_FALSE(h.gdpr.IsInitializationCompleted());
    h.client.Answer(static_cast<std::size_t>(consent), 200, "");
    h.Frames();

    ASSERT_TRUE(h.gdpr.InitializationTask().IsCompleted());
    EXPECT_TRUE(h.gdpr.InitializationTask().GetResult());
    EXPECT_TRUE(h.gdprStart.IsCompleted());
    EXPECT_TRUE(h.authStart.IsCompleted());
    EXPECT_EQ(h.t.earlyScreens.GetTopScreen(), nullptr);
    EXPECT_EQ(h.CallCount(), 3);
}

// The chain is started before the credentials service here, the reverse of the other tests, to
// make the wait visible: no call goes out until that service has started.
TEST(GdprController, AStoredAccountIsCheckedBeforeTheStatusIsAsked)
{
    ConsentHarness h;
    h.StoreToken();
    h.StartChain();
    h.Frames();
    EXPECT_EQ(h.CallCount(), 0);
    h.StartAuth();
    h.Frames();
    EXPECT_EQ(h.CallTo(HttpMethod::Get, ConsentHarness::ConsentPath), 0);
    // The regulation applies and the user is known, so it is the explicit request that brings up
    // the popup.
    h.AnswerStatus(ConsentHarness::Status(true, true, 41));
    ASSERT_NE(h.Popup(), nullptr);
    h.Popup()->PressButton(0);
    h.Frames();
    // Already authorised: the consent goes out at once and no account is created.
    EXPECT_EQ(h.CallTo(HttpMethod::Post, ConsentHarness::ConsentPath), 1);
    EXPECT_EQ(h.CallTo(HttpMethod::Post, ConsentHarness::GhostPath), -1);
}

TEST(GdprController, TheTermsPopupHasItsTextsOneButtonAndNoWayOutButAccepting)
{
    ConsentHarness h;
    h.StoreToken();
    h.StartAuth();
    h.StartChain();
    h.Frames();
    h.AnswerStatus(ConsentHarness::Status(true, true, 41));
    UniversalPopup* popup = h.Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Images(), std::vector<UniversalPopupImageType>{UniversalPopupImageType::Logo});
    EXPECT_EQ(popup->HeaderKey(), "terms_popup_title");
    EXPECT_EQ(popup->BodyKey(), "mob_terms_popup_subtitle");
    ASSERT_EQ(popup->Buttons().size(), 1u);
    EXPECT_EQ(popup->Buttons()[0].type, UniversalPopupButtonType::YesTextButton);
    EXPECT_EQ(popup->Buttons()[0].localizationKey, "yes_btn");
    // Corresponds to the last argument of AddTextButton: the tap runs the action and closes the
    // popup.
    EXPECT_TRUE(popup->Buttons()[0].closeAfterAction);
    EXPECT_FALSE(popup->IsCloseButtonActive());
    EXPECT_TRUE(HasEntry(h.t.journal, "screen_open screen_id=gdpr_popup"));

    // The back key leaves it open: the step waits for the one button.
    popup->OnBackButtonPressed();
    h.t.loop.Advance(1000);
    h.Frames();
    // The same popup object must still be on top, not a new one in its place.
    EXPECT_EQ(h.Popup(), popup);
    EXPECT_FALSE(h.gdpr.IsGdprApplied());
}

// No popup is involved, as the user is known and nothing is asked; the addresses are stored all
// the same.
TEST(GdprController, DocumentAddressesFollowTheAnswerAndAMissingTypeIsEmpty)
{
    ConsentHarness h;
    h.StoreToken();
    h.StartAuth();
    h.StartChain();
    h.Frames();
    nlohmann::json answer = ConsentHarness::Status(false, true, 41);
    // Appended entries are read after those already in the answer, and a later address for the
    // same type replaces an earlier one.
    answer["documents"].push_back({{"type", "privacy"}, {"url", "https://legal.example/privacy-v2"}});
    answer["documents"].push_back({{"type", "subscription_terms"}, {"url", "https://legal.example/subs"}});
    h.AnswerStatus(answer);
    EXPECT_EQ(h.gdpr.GetDocumentUrl(LegalDocumentType::PrivacyPolicy), "https://legal.example/privacy-v2");
    EXPECT_EQ(h.gdpr.GetDocumentUrl(LegalDocumentType::Terms), "https://legal.example/terms");
    EXPECT_EQ(h.gdpr.GetDocumentUrl(LegalDocumentType::SubscriptionTerms), "https://legal.example/subs");
    // This type is not in the answer, so the lookup gives an empty string rather than an error.
    EXPECT_EQ(h.gdpr.GetDocumentUrl(LegalDocumentType::Eula), "");
}

// The two outcomes part ways here: the apply signal succeeds while the initialization fails.
TEST(GdprController, AFailedStatusRequestFailsTheStartButLetsTheCredentialsServiceGoOn)
{
    ConsentHarness h;
    h.StartAuth();
    h.StartChain();
    h.Frames();
    h.client.Fail(0, 500, "status down");
    h.Frames();
    EXPECT_EQ(h.Popup(), nullptr);
    EXPECT_TRUE(h.gdpr.IsGdprApplied());
    ASSERT_TRUE(h.gdpr.InitializationTask().IsFaulted());
    EXPECT_TRUE(h.gdprStart.IsFaulted());
    // The steps that follow in the chain fail along with this one.
    EXPECT_TRUE(h.attStart.IsFaulted());
    EXPECT_TRUE(h.cmpStart.IsFaulted());
    // Index 1 shows that the account request went out directly after the failed status request,
    // with no terms shown.
    EXPECT_EQ(h.CallTo(HttpMethod::Post, ConsentHarness::GhostPath), 1);
    EXPECT_EQ(CountStarting(h.t.errors, "[GdprController] Error while try to receive GDPR state "), 1);
}

TEST(GdprController, AFailedConsentRequestAfterAcceptingFailsTheStart)
{
    ConsentHarness h;
    h.StoreToken();
    h.StartAuth();
    h.StartChain();
    h.Frames();
    h.AnswerStatus(ConsentHarness::Status(true, true, 41));
    ASSERT_NE(h.Popup(), nullptr);
    h.Popup()->PressButton(0);
    h.Frames();
    // Only the consent request fails; the status was answered and the popup accepted, so this
    // reaches the error path of the accept handler.
    h.client.Fail(static_cast<std::size_t>(h.CallTo(HttpMethod::Post, ConsentHarness::ConsentPath)), 500);
    // The popup's fade-out ends its part of the start.
    h.t.loop.Advance(1000);
    h.Frames();
    EXPECT_TRUE(h.gdpr.InitializationTask().IsFaulted());
    EXPECT_TRUE(h.gdprStart.IsFaulted());
    EXPECT_EQ(CountStarting(h.t.errors, "[GdprController] Error while try to consent to GDPR "), 1);
}

// The counterpart to the failed status request: here the apply signal fails too.
TEST(GdprController, WithoutItsPopupTheStartFailsAndNoAccountIsCreated)
{
    ConsentHarness h;
    // With the template gone the screen manager has nothing to build the popup from, which leads
    // to the null check in ShowGdprPopup.
    h.t.templates.Unregister("Popups/UniversalPopup");
    h.StartAuth();
    h.StartChain();
    h.Frames();
    h.AnswerStatus(ConsentHarness::Status(true, true, std::nullopt));
    EXPECT_TRUE(h.gdpr.GdprApplyTask().IsFaulted());
    EXPECT_TRUE(h.gdprStart.IsFaulted());
    // The credentials service was waiting for the apply signal, so the error reaches it and its
    // start fails before any account request is sent.
    EXPECT_TRUE(h.authStart.IsFaulted());
    EXPECT_EQ(h.CallTo(HttpMethod::Post, ConsentHarness::GhostPath), -1);
}

} // namespace
} // namespace Orvane::Testing
