/*
 * Runs the consent flow against a scripted SDK and checks what it announces, logs and reports.
 * CmpRun records each announcement of the flags, fills the consent store and drives the legal and
 * tracking steps that come first. A test sets the SDK's options and the stored strings before
 * RunChain, since the flow reads them while it runs. Table tests build a new CmpRun for each case,
 * while the CmpFlow tests use one as their fixture.
 */
#include "src/engagement/ConsentHarness_testsupport.h"
#include "src/engagement/TcfReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace Orvane::Testing {
namespace {

using Analytics::TcfConsent;
using Analytics::TcfReader;
using Platform::Sdk::ConsentFormError;
using Platform::Sdk::ConsentInformationStatus;

using Flags = std::tuple<bool, bool, bool, bool>;

// The consent chain with every announcement of the consent flags recorded.
struct CmpRun {
    CmpRun()
    {
        // Subscribed before the chain starts, so the first announcement is counted too. The
        // handler captures this, so a CmpRun has to stay where it was built.
        updates = Analytics::ICmpManager::OnConsentStatusUpdated().Subscribe(
            [this](bool personalizedAds, bool analytics, bool adStorage, bool adUserData) {
                flags.emplace_back(personalizedAds, analytics, adStorage, adUserData);
            });
        h.StoreToken();
    }

    // What the SDK stored before this start (an earlier answer of the user).
    void Stored(std::optional<int> gdprApplies, std::optional<std::string> purposes,
                std::optional<std::string> legitimateInterests = std::nullopt)
    {
        // An absent value leaves its key unset, which differs from storing an empty string; the
        // cases "no purposes" and "empty purposes" depend on this.
        if (gdprApplies)
            h.store.SetInt(TcfReader::GdprAppliesKey, *gdprApplies);
        if (purposes)
            h.store.SetString(TcfReader::PurposeConsentsKey, *purposes);
        if (legitimateInterests)
            h.store.SetString(TcfReader::PurposeLegitimateInterestsKey, *legitimateInterests);
    }

    // Runs the legal and tracking steps (no popup) and the consent flow as far as it goes.
    void RunChain()
    {
        h.StartAuth();
        h.StartChain();
        h.Frames();
        // Checked before the legal status is answered: a request at this point would mean the flow
        // had not waited for its dependent services.
        EXPECT_EQ(h.cmpSdk.UpdateRequests(), 0) << "the consent form waited for the legal step";
        h.AnswerStatus(ConsentHarness::Status(false, true, 41));
        // The flow passes through several callbacks and tasks after the answer, so more frames are
        // run before a test looks at the result.
        h.Frames(6);
    }

    std::vector<std::string> CmpEvents() const
    {
        std::vector<std::string> events;
        // With a start position of 0, rfind can match only at the beginning of the line, which
        // makes this a prefix test.
        for (const std::string& line : h.t.journal)
            if (line.rfind("cmp_consent_status_received", 0) == 0)
                events.push_back(line);
        return events;
    }
    bool Journaled(const std::string& line) const
    {
        // Compares the whole line, parameters included, so an event with an extra parameter does
        // not match.
        return std::find(h.t.journal.begin(), h.t.journal.end(), line) != h.t.journal.end();
    }

    ConsentHarness h;
    std::vector<Flags> flags;
    // Declared last and so destroyed first: the subscription ends before the flags vector its
    // handler writes to.
    Platform::Subscription updates;
};

// Gives the TEST_F bodies direct use of h, flags and the helpers, with a fresh run for each test.
class CmpFlow : public ::testing::Test, protected CmpRun { };

TEST(TcfReader, PurposesGrantTheFourFlagsAndAnyTextIsSafe)
{
    struct Case {
        std::string purposes;
        TcfConsent expected; // personalised ads, analytics, ad storage, ad user data
    };
    // The rows differ by one purpose where it matters: "101" grants ad user data but not
    // personalised ads, "1011" grants both, and "0111111111" loses all the ad flags with the first
    // purpose. The literals with escapes are split because a following 1 would be read as part of
    // the escape. The one with a zero byte passes its length, 2 + 1 + 7 = 10, since the text would
    // otherwise end at that byte.
    const std::vector<Case> cases = {
        {"1111111111", {true, true, true, true}},
        {"1", {false, true, true, false}},
        {"0000000001", {false, true, false, false}},
        {"1011", {true, true, true, true}},
        {"101", {false, true, true, true}},
        {"0111111111", {false, true, false, false}},
        {"", {false, false, false, false}},
        {"2222222222", {false, false, false, false}},
        {"1\xC3\xA9"
         "1111111",
         {false, true, true, false}},
        {std::string("11\0"
                     "1111111",
                     10),
         {false, true, true, false}},
        {std::string(5000, '1'), {true, true, true, true}},
    };
    for (const Case& c : cases) {
        // Cut to 12 characters so that the case of 5000 ones does not flood a failure message.
        SCOPED_TRACE("\"" + c.purposes.substr(0, 12) + "\"");
        EXPECT_EQ(TcfReader::GetConsent(c.purposes), c.expected);
    }
}

TEST(CmpManager, StoredPurposesGiveTheFlagsAndMissingOnesTheDefault)
{
    // An answer given on an earlier start: the SDK reports the consent as obtained.
    struct Case {
        const char* name;
        std::optional<int> gdprApplies;
        std::optional<std::string> purposes;
        Flags expected;
        bool subject;
    };
    // The last three rows reach the default, which also turns the subject flag to false although
    // the SDK reports an obtained consent. The lone control character is not empty, so it is read
    // as purposes and refuses everything.
    const std::vector<Case> cases = {
        {"all purposes", 1, "1111111111", {true, true, true, true}, true},
        {"purpose 1 only", 1, "1", {false, true, true, false}, true},
        {"purpose 10 only", 1, "0000000001", {false, true, false, false}, true},
        {"odd characters", 1, "1\x01\xC3\xA9", {false, true, true, false}, true},
        {"a lone control character", 1, "\x01", {false, false, false, false}, true},
        {"empty purposes", 1, "", {true, true, true, true}, false},
        {"no purposes", 1, std::nullopt, {true, true, true, true}, false},
        {"regulation off", 0, "1111111111", {true, true, true, true}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new run for each case, because the stored strings, the ready flag and the recorded
        // flags would carry over.
        CmpRun run;
        run.h.cmpSdk.Options().status = ConsentInformationStatus::Obtained;
        run.Stored(c.gdprApplies, c.purposes);
        run.RunChain();
        ASSERT_TRUE(run.h.cmp.InitializationTask().IsCompleted());
        EXPECT_TRUE(run.h.cmp.InitializationTask().GetResult());
        // Comparing the whole vector also proves there was exactly one announcement, even for the
        // row where all flags are false. The expected ad flags rely on the tracking step having
        // ended as authorised.
        EXPECT_EQ(run.flags, std::vector<Flags>{c.expected});
        EXPECT_EQ(run.h.cmp.IsUserSubjectToCmp(), std::optional<bool>(c.subject));
        EXPECT_EQ(run.h.cmp.HasConsentForPersonalizedAds(), std::get<0>(c.expected));
        EXPECT_EQ(run.h.cmp.HasConsentForAnalytics(), std::get<1>(c.expected));
        EXPECT_EQ(run.h.cmpSdk.ConsentFormsShown(), 0);
        // The default is said once, in one line.
        EXPECT_EQ(run.h.t.errors.size(), c.subject ? 0u : 1u);
    }
}

TEST(CmpManager, EverySdkFailureGivesTheDefaultConsentAndTheStartGoesOn)
{
    struct Case {
        const char* name;
        int step; // 0 update, 1 load, 2 show
        std::string logged;
    };
    const ConsentFormError error{7, "no network"};
    const std::vector<Case> cases = {
        {"update", 0, "[CmpManager] Error while updating Consent info. Code: 7, Message: no network"},
        {"load", 1, "[CmpManager] Error while loading Consent form. Code: 7, Message: no network"},
        {"show", 2, "[CmpManager] Error while showing Consent form. Code: 7, Message: no network"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CmpRun run;
        // A reference, so the settings reach the SDK itself. The nested conditional below picks
        // one of the three error fields and assigns to it.
        auto& options = run.h.cmpSdk.Options();
        options.status = ConsentInformationStatus::Required;
        // The form's answer would refuse everything, so four true flags can only come from the
        // default consent.
        options.purposeConsents = "0000000000";
        (c.step == 0 ? options.updateError : c.step == 1 ? options.loadError : options.showError) = error;
        run.RunChain();
        EXPECT_TRUE(run.h.cmp.InitializationTask().IsCompleted());
        EXPECT_EQ(run.flags, std::vector<Flags>{Flags(true, true, true, true)});
        // A required status first makes the user subject to the form; the default applied after
        // the error takes that back.
        EXPECT_EQ(run.h.cmp.IsUserSubjectToCmp(), std::optional<bool>(false));
        EXPECT_EQ(std::count(run.h.t.errors.begin(), run.h.t.errors.end(), c.logged), 1);
    }
}

TEST_F(CmpFlow, OutsideTheConsentRegionsNoFormIsShownAndNothingIsReported)
{
    RunChain();
    EXPECT_EQ(h.cmpSdk.ConsentFormsShown(), 0);
    EXPECT_EQ(flags, std::vector<Flags>{Flags(true, true, true, true)});
    EXPECT_EQ(h.cmp.IsUserSubjectToCmp(), std::optional<bool>(false));
    // No purposes were stored, so the strings read at the end equal the unset cached ones and no
    // event is due.
    EXPECT_TRUE(CmpEvents().empty());
    EXPECT_TRUE(h.cmpStart.IsCompleted());
}

TEST_F(CmpFlow, ARequiredFormIsShownAndItsChangedPurposesAreReported)
{
    h.cmpSdk.Options().status = ConsentInformationStatus::Required;
    h.cmpSdk.Options().purposeConsents = "1";
    h.cmpSdk.Options().purposeLegitimateInterests = "0111";
    // The old answer differs from the form's in both strings. It is cached before the form opens,
    // which is what makes the new answer count as a change.
    Stored(1, "0000000000", "0000");
    RunChain();
    EXPECT_EQ(h.cmpSdk.ConsentFormsShown(), 1);
    EXPECT_TRUE(Journaled("screen_open screen_id=google_cmp_consent_notice"));
    // Purposes "1" allow ad storage and analytics but not personalised ads or ad user data.
    EXPECT_EQ(flags, std::vector<Flags>{Flags(false, true, true, false)});
    EXPECT_EQ(CmpEvents(), std::vector<std::string>{"cmp_consent_status_received has_accepted_personalized_ads=False "
                                                    "has_accepted_analytics=True iabtcf_purpose_consents=1 "
                                                    "iabtcf_purpose_li=0111"});
    // Ad storage answers the personalised-ads consent, not the granted ad storage.
    EXPECT_FALSE(h.cmp.HasConsentForAdStorage());
}

TEST_F(CmpFlow, AFormThatLeavesThePurposesAsTheyWereReportsNothing)
{
    h.cmpSdk.Options().status = ConsentInformationStatus::Required;
    // The options name no new purposes, so the strings after the form are the ones stored here.
    Stored(1, "1111111111", "1111111111");
    RunChain();
    EXPECT_EQ(h.cmpSdk.ConsentFormsShown(), 1);
    // The flags are still announced once, since the manager was not ready before; only the report
    // depends on a change.
    EXPECT_EQ(flags.size(), 1u);
    EXPECT_TRUE(CmpEvents().empty());
}

TEST_F(CmpFlow, ThePrivacyOptionsFormOpensOnceAndTheSameAnswerChangesNothing)
{
    h.cmpSdk.Options().status = ConsentInformationStatus::Obtained;
    Stored(1, "1111111111", "1111111111");
    RunChain();
    ASSERT_EQ(flags.size(), 1u);
    // Keeps the form open, so the second call below comes while the first is still waiting for its
    // answer.
    h.cmpSdk.Options().answerFormsAtOnce = false;
    h.cmp.ShowCmpForExistingUser();
    h.cmp.ShowCmpForExistingUser();
    h.Frames();
    EXPECT_EQ(h.cmpSdk.PrivacyOptionsFormsShown(), 1);
    h.cmpSdk.AnswerOpenForms();
    h.Frames();
    // The same four flags after ready: neither an announcement nor a report.
    EXPECT_EQ(flags.size(), 1u);
    EXPECT_TRUE(CmpEvents().empty());

    // Closed, it may open again; a changed answer is announced and reported.
    h.cmpSdk.Options().purposeConsents = "0000000001";
    // Works again because the first dismissal cleared the block on a second form.
    h.cmp.ShowCmpForExistingUser();
    h.cmpSdk.AnswerOpenForms();
    h.Frames();
    EXPECT_EQ(h.cmpSdk.PrivacyOptionsFormsShown(), 2);
    EXPECT_EQ(flags.back(), Flags(false, true, false, false));
    // One report in total: the unchanged answer sent none, and this one differs from the cached
    // "1111111111".
    EXPECT_EQ(CmpEvents().size(), 1u);
    // Three calls but two screen events, because the call made while the form was open returned
    // before sending one.
    EXPECT_EQ(
        std::count(h.t.journal.begin(), h.t.journal.end(), "screen_open screen_id=google_cmp_consent_preferences"), 2);
}

TEST_F(CmpFlow, AFailedPrivacyOptionsFormKeepsTheConsentAndMayBeOpenedAgain)
{
    h.cmpSdk.Options().status = ConsentInformationStatus::Obtained;
    Stored(1, "1111111111");
    RunChain();
    h.cmpSdk.Options().privacyOptionsError = ConsentFormError{3, "form gone"};
    // A refusing answer is set beside the error: if the flow applied it despite the failure, a
    // second entry would appear in flags.
    h.cmpSdk.Options().purposeConsents = "0000000000";
    h.cmp.ShowCmpForExistingUser();
    h.Frames();
    EXPECT_EQ(flags.size(), 1u);
    EXPECT_TRUE(h.cmp.HasConsentForPersonalizedAds());
    EXPECT_EQ(std::count(h.t.errors.begin(), h.t.errors.end(), "[CmpManager] Error while load consent: form gone"), 1);
    h.cmp.ShowCmpForExistingUser();
    h.Frames();
    // The second attempt fails as well, but it is shown, which proves the error path lifts the
    // block.
    EXPECT_EQ(h.cmpSdk.PrivacyOptionsFormsShown(), 2);
}

TEST_F(CmpFlow, ConsentQuestionsBeforeTheFlowEndedAnswerNoWithAnError)
{
    // The legal status is left unanswered, so the consent flow cannot end and the manager stays
    // unready.
    h.StartChain();
    EXPECT_FALSE(h.cmp.HasConsentForPersonalizedAds());
    EXPECT_FALSE(h.cmp.HasConsentForAdStorage());
    EXPECT_FALSE(h.cmp.HasConsentForAnalytics());
    // The whole list is compared in call order, so an error logged by the start itself would fail
    // the test too.
    EXPECT_EQ(h.t.errors, (std::vector<std::string>{
                              "[CmpManager] HasConsentForPersonalizedAds called before initialization complete",
                              "[CmpManager] HasConsentForAdStorage called before initialization complete",
                              "[CmpManager] HasConsentForAnalytics called before initialization complete"}));
}

} // namespace
} // namespace Orvane::Testing
