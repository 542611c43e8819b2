/*
 * Opens popups on a test screen stack and checks what a user would see and what the app records
 * about it. Localized texts come back as language code and key, so expectations name keys and not
 * wording, and the mail sender only stores what it is given. The localization manager is set
 * through a static call, so the fixture installs it for each test and clears it afterwards.
 */
#include "src/screens/UniversalPopup.h"
#include "src/screens/UniversalPopupHelper.h"

#include "src/backend/client/FakeLocalizationManager_testsupport.h"
#include "src/core/localization/LocalizationExtension.h"
#include "src/screens/ScreenStackFixture_testsupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace Orvane::Testing {
namespace {

// Texts are "key" or "key(name=value,...)"; keys listed in `missing` have no text.
class KeyLocalization : public FakeLocalizationManager {
public:
    // The code in front of the key makes a language change visible: after a switch to de, title
    // reads de:title. A missing key gives false and an empty text.
    bool TryGetLocalizedValue(const std::string& key, bool, std::string& value) const override
    {
        if (missing.count(key) != 0) {
            value.clear();
            return false;
        }
        value = code + ":" + key;
        return true;
    }
    bool TryGetLocalizedValue(const std::string& key, std::string& value) const override
    {
        return TryGetLocalizedValue(key, true, value);
    }
    // Appends each pair to the text, so substitutions can be checked: the key code with the value
    // 2 adds " code=2". An unset substitution counts as empty, and missing is not consulted here.
    std::string GetStringByKey(const std::string& key, const std::vector<Localization::LocPair>& pairs) const override
    {
        std::string text = code + ":" + key;
        for (const auto& pair : pairs)
            text += " " + pair.Key + "=" + pair.Substitution.value_or("");
        return text;
    }
    std::set<std::string> missing;
};

class RecordingUserId : public StorageSystem::ICurrentUserIdProvider {
public:
    int GetCurrentUserId() const override { return 42; }
};

class RecordingSupportEmail : public Analytics::ISupportEmailSender {
public:
    // Sources pile up with every mail while lines keep only the last one, so a mail sent twice
    // shows in sources.
    void Send(Analytics::SupportEmailSource source,
              const std::vector<std::pair<std::string, std::string>>& additionalParams) override
    {
        sources.push_back(source);
        lines = additionalParams;
    }
    std::vector<Analytics::SupportEmailSource> sources;
    std::vector<std::pair<std::string, std::string>> lines;
};

class UniversalPopupTest : public ::testing::Test {
protected:
    // Members are constructed before this body runs, so the manager and the templates can be used
    // here. The shop lies under every popup, and its own journal entries are dropped so that tests
    // see only what follows.
    UniversalPopupTest()
    {
        Localization::LocalizationExtension::SetLocalizationManager(&localization);
        UniversalPopup::RegisterTemplate(t.templates);
        t.Open<ShopScreen>("shop");
        t.journal.clear();
    }

    // Tells a hidden text from an empty one. Only the node's own active flag is asked, not its
    // parents'.
    std::string Text(const Localization::TextLocalizer* localizer) const
    {
        return localizer->GetNode().ActiveSelf()
                   ? const_cast<Localization::TextLocalizer*>(localizer)->TextComponent()->GetText()
                   : "<hidden>";
    }
    std::vector<std::string> ButtonLabels(const UniversalPopup& popup) const
    {
        std::vector<std::string> labels;
        for (const auto& button : popup.Buttons())
            labels.push_back(std::string(button.type == UniversalPopupButtonType::YesTextButton ? "Yes " : "No ") +
                             button.view->TextComponent()->GetText());
        return labels;
    }

    ~UniversalPopupTest() override { Localization::LocalizationExtension::SetLocalizationManager(nullptr); }

    // Declared first because the helper below is built from the stack and the three fakes, and
    // members are built in this order and destroyed in reverse.
    ScreenStackFixture t;
    KeyLocalization localization;
    RecordingUserId user;
    RecordingSupportEmail email;
    UniversalPopupHelper helper{t.screens, user, localization, email};
};

TEST_F(UniversalPopupTest, StandardPopupsShowTheirImageTextsButtonsAndScreenId)
{
    using Image = UniversalPopupImageType;
    struct Case {
        std::function<UniversalPopup*()> show;
        Image image;
        std::string header;
        std::string body;
        std::vector<std::string> buttons;
        std::string screenId;
    };
    // The language warning gets null callbacks, so its row also shows that a button without an
    // action closes the popup.
    const std::vector<Case> cases{
        {[&] { return helper.ShowChangeLanguageWarning(nullptr, nullptr); },
         Image::Warning,
         "en:please_note_popup",
         "en:language_warning",
         {"No en:cancel_btn", "Yes en:change_btn"},
         "app_language_change_popup"},
        {[&] { return static_cast<UniversalPopup*>(helper.ShowNoConnectionPopup()); },
         Image::Warning,
         "en:oops_popup",
         "en:no_connection_popup",
         {"Yes en:ok_btn"},
         "error_popup"},
        {[&] { return static_cast<UniversalPopup*>(helper.ShowStoreLoginRequiredPopup()); },
         Image::Warning,
         "en:oops_popup",
         "en:authorization_required_google_play",
         {"Yes en:ok_btn"},
         "error_popup"},
        {[&] { return static_cast<UniversalPopup*>(helper.ShowAdErrorPopup()); },
         Image::Warning,
         "en:oops_popup",
         "en:ad_reward_error",
         {"Yes en:ok_btn"},
         "ad_reward_error_popup"},
        {[&] { return helper.ShowPurchaseSuccessPopup(); },
         Image::Warning,
         "en:purchase_ok_caption",
         "en:purchase_ok_body",
         {"Yes en:ok_btn"},
         "purchase_ok_popup"},
        {[&] { return helper.ShowFailedPurchasePopup(2, "store"); },
         Image::Warning,
         "en:purchase_error_caption",
         "en:purchase_error_body code=2 store\nuid:42",
         {"Yes en:ok_btn"},
         "purchase_failed_popup"},
        {[&] { return helper.ShowFailedValidationPopup("E7", "T9"); },
         Image::Warning,
         "en:error_payment_title",
         "en:error_payment_subtitle\ncode: E7\ntid: T9\nuid:42",
         {"No en:contact_us_btn", "Yes en:ok_btn"},
         "payment_validation_failed"},
        {[&] { return helper.ShowAutoUnlockInfoPopup(); },
         Image::Logo,
         "en:autounlock_info_title",
         "en:autounlock_info_subtitle",
         {"Yes en:ok_btn"},
         "autounlock_info_popup"},
        {[&] { return helper.ShowAccountRestoredPopup(); },
         Image::Warning,
         "en:warning_title",
         "en:restored_account_prem",
         {"Yes en:ok_btn"},
         "account_restored_popup"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenId);
        // No connection and store login share error_popup; without this clear the second of them
        // would count two openings.
        t.journal.clear();
        UniversalPopup* popup = c.show();
        ASSERT_NE(popup, nullptr);
        t.loop.RunFrames(2);
        EXPECT_EQ(popup->Images(), std::vector<Image>{c.image});
        EXPECT_EQ(Text(popup->HeaderText()), c.header);
        EXPECT_EQ(Text(popup->BodyText()), c.body);
        EXPECT_EQ(ButtonLabels(*popup), c.buttons);
        EXPECT_FALSE(popup->IsCloseButtonActive());
        EXPECT_EQ(std::count(t.journal.begin(), t.journal.end(), "screen_open screen_id=" + c.screenId), 1);
        // The last button is the Yes button in each case. Pressing it must bring the shop back on
        // top, which also leaves the stack as the next case needs it.
        popup->PressButton(popup->Buttons().size() - 1);
        t.loop.Advance(500);
        EXPECT_EQ(t.screens.GetTopScreen()->TypeName(), "ShopScreen") << "every button closes its popup";
    }
    // The message is evaluated only when the expectation fails, that is with at least one error,
    // so front() has an element.
    EXPECT_TRUE(t.errors.empty()) << t.errors.front();
}

// A body without a text is hidden instead of shown blank, and the codes still reach support
// because the mail carries them separately from the body.
TEST_F(UniversalPopupTest, ValidationFailureMailsSupportAndHidesAMissingBody)
{
    localization.missing.insert("error_payment_subtitle");
    UniversalPopup* popup = helper.ShowFailedValidationPopup("E7", "T9");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Text(popup->BodyText()), "<hidden>");
    EXPECT_EQ(ButtonLabels(*popup), (std::vector<std::string>{"No en:contact_us_btn", "Yes en:ok_btn"}));
    popup->PressButton(0);
    EXPECT_EQ(email.sources,
              std::vector<Analytics::SupportEmailSource>{Analytics::SupportEmailSource::PaymentValidation});
    EXPECT_EQ(email.lines,
              (std::vector<std::pair<std::string, std::string>>{{"ErrorCode", "E7"}, {"TransactionId", "T9"}}));
}

TEST_F(UniversalPopupTest, ActionsRunBeforeTheCloseAndPlainTextSurvivesALanguageChange)
{
    std::vector<std::string> order;
    auto* popup = t.screens.CreateScreen<UniversalPopup>();
    ASSERT_NE(popup, nullptr);
    auto closed = popup->OnClose().Subscribe([&] { order.push_back("closed"); });
    // Three of these calls carry bad input: no rows, button type 5 and image type 9. Each must log
    // one error, add nothing and still return the popup, or the chain would break.
    popup->EnableHeaderText("title")
        .EnableNotLocalizedBodyText("typed by the caller")
        .AddBulletedRows({})
        .AddBulletedRows({"first", "second"})
        .AddTextButton(
            UniversalPopupButtonType::YesTextButton, "go", [&] { order.push_back("action"); }, true)
        .AddTextButton(static_cast<UniversalPopupButtonType>(5), "bad", nullptr, true)
        .AddImage(static_cast<UniversalPopupImageType>(9));
    t.loop.RunFrames(2);
    // The header is stored by key and follows the language; the caller's own text has no key and
    // must stay.
    localization.SetLanguage("de");
    EXPECT_EQ(Text(popup->HeaderText()), "de:title");
    EXPECT_EQ(Text(popup->BodyText()), "typed by the caller");
    EXPECT_EQ(popup->BulletedRows(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(popup->Buttons().size(), 1u);
    EXPECT_EQ(t.errors, (std::vector<std::string>{
                            "[UniversalPopup] Trying to add empty localized keys, or settings asset not configured",
                            "[UniversalPopup] Trying to add unknown button, or settings asset not configured",
                            "[UniversalPopup] Trying to add unknown image, or settings asset not configured"}));
    EXPECT_TRUE(popup->CanBeClosedByDeepLink());
    popup->SetCanBeClosedByDeepLink(false);
    EXPECT_FALSE(popup->CanBeClosedByDeepLink());
    // No loop time passes between the press and the check, so both the action and the close event
    // must come within PressButton, in that order.
    popup->PressButton(0);
    EXPECT_EQ(order, (std::vector<std::string>{"action", "closed"}));
}

} // namespace
} // namespace Orvane::Testing
