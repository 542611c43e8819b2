/*
 * Checks LocalConsentManagement with a real preference store in a temporary folder and, where
 * callbacks matter, a Loop that each test advances by frames. Answers gathers the callbacks in
 * order, so a test can see both how many came and whether each carried an error. The cases cover
 * configured answers, forms left open, forms answered in a dialog, and destruction with an answer
 * still pending.
 */
#include "platform/sdk/LocalConsentManagement.h"

#include "platform/device/PreferenceStore.h"
#include "platform/device/TempFolder_testsupport.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/LocalNativeAlerts.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Platform::Sdk;
using Platform::Testing::TempFolder;

namespace {

// The closures from Record point back at this object, so it must stay in place until the last
// callback has run. An entry of nullopt means that the step succeeded.
struct Answers {
    std::vector<std::optional<ConsentFormError>> seen;
    ConsentCallback Record()
    {
        return [this](const std::optional<ConsentFormError>& error) { seen.push_back(error); };
    }
};

TEST(LocalConsentManagement, OutsideTheRegionsTheUpdateSaysNotRequiredAndStoresThatTcfDoesNotApply)
{
    TempFolder folder;
    Platform::Loop loop;
    Platform::PreferenceStore store(folder / "prefs.json");
    LocalConsentManagement sdk(store);
    Answers answers;
    sdk.RequestConsentInfoUpdate({}, answers.Record());
    EXPECT_TRUE(answers.seen.empty()) << "answered inside the call";
    loop.RunFrames(2);
    ASSERT_EQ(answers.seen.size(), 1u);
    EXPECT_FALSE(answers.seen[0].has_value());
    EXPECT_EQ(sdk.ConsentStatus(), ConsentInformationStatus::NotRequired);
    EXPECT_EQ(sdk.TcfStore().GetInt("IABTCF_gdprApplies"), std::optional<int>(0));
    // No form was answered, so the purposes stay missing instead of being stored as refused.
    EXPECT_EQ(sdk.TcfStore().GetString("IABTCF_PurposeConsents"), std::nullopt);
}

TEST(LocalConsentManagement, TheFormsAnswerIsKeptInThePreferencesWhereTheAppReadsIt)
{
    TempFolder folder;
    Platform::Loop loop;
    Platform::PreferenceStore store(folder / "prefs.json");
    LocalConsentManagementOptions options;
    options.status = ConsentInformationStatus::Required;
    // The two strings differ, so a mix-up of the purposes and the legitimate interests would show.
    options.purposeConsents = "1011";
    options.purposeLegitimateInterests = "0100";
    LocalConsentManagement sdk(store, options);
    Answers answers;
    sdk.RequestConsentInfoUpdate({}, answers.Record());
    loop.RunFrames(2);
    // The update only reports that consent is required. The status moves to Obtained once the form
    // is answered.
    EXPECT_EQ(sdk.ConsentStatus(), ConsentInformationStatus::Required);
    sdk.LoadConsentForm(answers.Record());
    sdk.ShowConsentForm(answers.Record());
    loop.RunFrames(2);
    // The three answers are those of the update, the load and the form, all gathered in one list.
    ASSERT_EQ(answers.seen.size(), 3u);
    EXPECT_EQ(sdk.ConsentStatus(), ConsentInformationStatus::Obtained);
    EXPECT_EQ(store.GetString("IABTCF_PurposeConsents"), "1011");
    EXPECT_EQ(store.GetString("IABTCF_PurposeLegitimateInterests"), "0100");
    EXPECT_EQ(store.GetInt("IABTCF_gdprApplies"), 1);
    // A value of another kind under a key is no value.
    store.SetInt("IABTCF_PurposeConsents", 5);
    EXPECT_EQ(sdk.TcfStore().GetString("IABTCF_PurposeConsents"), std::nullopt);
    store.SetString("IABTCF_gdprApplies", "1");
    EXPECT_EQ(sdk.TcfStore().GetInt("IABTCF_gdprApplies"), std::nullopt);
}

// Any stored text or number of the right kind reads back as itself, never as missing.
TEST(LocalConsentManagement, EveryStoredValueReadsBackAsStored)
{
    TempFolder folder;
    Platform::PreferenceStore store(folder / "prefs.json");
    LocalConsentManagement sdk(store);
    // The empty text and the control characters are here because a lookup that used such a value
    // as its mark for "missing" would lose it.
    for (const std::string& text : {std::string("\x01"), std::string(), std::string("\x02"), std::string("1")}) {
        store.SetString("IABTCF_PurposeConsents", text);
        EXPECT_EQ(sdk.TcfStore().GetString("IABTCF_PurposeConsents"), std::optional<std::string>(text));
    }
    // The same holds for numbers: the two extremes, -1 and 0 are likely marks for "missing", and
    // each must come back as a real value.
    for (const int number : {std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), -1, 0}) {
        store.SetInt("IABTCF_gdprApplies", number);
        EXPECT_EQ(sdk.TcfStore().GetInt("IABTCF_gdprApplies"), std::optional<int>(number));
    }
}

TEST(LocalConsentManagement, AFormLeftOpenAnswersWhenClosedAndErrorsStoreNothing)
{
    TempFolder folder;
    Platform::Loop loop;
    Platform::PreferenceStore store(folder / "prefs.json");
    LocalConsentManagementOptions options;
    // The form now waits for AnswerOpenForms, and the error set below must wait with it instead of
    // being reported early.
    options.answerFormsAtOnce = false;
    options.privacyOptionsError = ConsentFormError{2, "closed"};
    LocalConsentManagement sdk(store, options);
    Answers answers;
    sdk.ShowPrivacyOptionsForm(answers.Record());
    loop.RunFrames(3);
    EXPECT_TRUE(answers.seen.empty());
    sdk.AnswerOpenForms();
    // AnswerOpenForms only posts the answers, so frames are still needed before the callback is
    // seen.
    loop.RunFrames(2);
    ASSERT_EQ(answers.seen.size(), 1u);
    ASSERT_TRUE(answers.seen[0].has_value());
    EXPECT_EQ(answers.seen[0]->message, "closed");
    // A form that ends in an error must not leave an answer behind, not even a refusal.
    EXPECT_FALSE(store.HasKey("IABTCF_PurposeConsents"));
}

TEST(LocalConsentManagement, WithTheWindowsDialogsTheUserAnswersTheForm)
{
    TempFolder folder;
    Platform::Loop loop;
    Platform::Scene scene(loop);
    // The dialogs and the store are declared before the SDK, which keeps hold of both, so they are
    // destroyed after it.
    Platform::LocalNativeAlerts dialogs(scene);
    Platform::PreferenceStore store(folder / "prefs.json");
    LocalConsentManagementOptions options;
    options.purposeConsents = "1111111111";
    // The leading 0 sets this apart from the purposes, so accepting must store each configured
    // string under its own key.
    options.purposeLegitimateInterests = "0111111111";
    LocalConsentManagement sdk(store, options, &dialogs);
    Answers answers;
    sdk.ShowConsentForm(answers.Record());
    loop.RunFrames(3);
    // Frames alone must not answer the form, although answerFormsAtOnce is on by default, because
    // a dialog is present.
    EXPECT_TRUE(answers.seen.empty()) << "answered before the user did";
    ASSERT_NE(dialogs.OpenDialog(), nullptr);
    ASSERT_TRUE(dialogs.Press("Reject all"));
    loop.RunFrames(2);
    ASSERT_EQ(answers.seen.size(), 1u);
    EXPECT_FALSE(answers.seen[0].has_value());
    // A refusal is stored as ten zeros because the configured string has ten characters.
    EXPECT_EQ(store.GetString("IABTCF_PurposeConsents"), "0000000000");
    EXPECT_EQ(store.GetString("IABTCF_PurposeLegitimateInterests"), "0000000000");

    // The second form shows that a refusal is not final: accepting here replaces the zeros stored
    // above.
    sdk.ShowPrivacyOptionsForm(answers.Record());
    loop.RunFrames(1);
    ASSERT_TRUE(dialogs.Press("Accept all"));
    loop.RunFrames(2);
    ASSERT_EQ(answers.seen.size(), 2u);
    EXPECT_EQ(store.GetString("IABTCF_PurposeConsents"), "1111111111");
    EXPECT_EQ(store.GetString("IABTCF_PurposeLegitimateInterests"), "0111111111");
}

TEST(LocalConsentManagement, NoAnswerRunsAfterTheSdkIsGone)
{
    TempFolder folder;
    Platform::Loop loop;
    Platform::PreferenceStore store(folder / "prefs.json");
    Answers answers;
    {
        // The update is posted but no frame has run when the scope ends, so the destructor has to
        // cancel it. The answers and the store outlive the SDK, so a callback that ran anyway
        // would be recorded.
        LocalConsentManagement sdk(store);
        sdk.RequestConsentInfoUpdate({}, answers.Record());
    }
    loop.RunFrames(2);
    EXPECT_TRUE(answers.seen.empty());
}

} // namespace
