/*
 * Drives the language selector against a real localization manager, screen stack and popup helper,
 * with fakes for the remote texts, the user, mail and analytics. The fixture wires these into one
 * container and registers the templates, and each test then calls Open to create the screen. Time
 * and frames move by hand through the loop, so a test must run frames after an action before it
 * reads the outcome. The manager starts in English with its remote check pending, and a test that
 * expects the language to change has to call FinishRemoteUpdate first.
 */
#include "src/screens/language/LanguageSelectorScreen.h"

#include "platform/render/SdlRenderer.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/window/FramePresenter.h"
#include "platform/window/ReferencePicture_testsupport.h"
#include "src/core/localization/LanguageNameService.h"
#include "src/core/localization/LocalizationHarness_testsupport.h"
#include "src/screens/ScreenManager.h"
#include "src/screens/ScreenShowRulesRegistry.h"
#include "src/screens/ScreenStackFixture_testsupport.h"
#include "src/screens/ScreensRegistryManager.h"
#include "src/screens/UILayers.h"
#include "src/screens/UniversalPopup.h"
#include "src/screens/UniversalPopupHelper.h"
#include "src/screens/language/LanguageItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Orvane::Testing {
namespace {

// English and Russian carry all four keys of the confirmation popup, so the switch between them
// can be tested with texts on both sides. German and Brazilian Portuguese carry just the cancel
// text, which is enough to give them an entry in the dictionary.
constexpr const char* BuiltIn = R"json({
  "timestamp": 100,
  "localizationDictionary": {
    "en": {"please_note_popup": "Please note", "language_warning": "The app will switch languages.",
           "cancel_btn": "Cancel", "change_btn": "Change"},
    "ru": {"please_note_popup": "Обратите внимание", "language_warning": "Язык приложения сменится.",
           "cancel_btn": "Отмена", "change_btn": "Сменить"},
    "de": {"cancel_btn": "Abbrechen"},
    "pt-BR": {"cancel_btn": "Cancelar"}
  }
})json";

class NoUser : public StorageSystem::ICurrentUserIdProvider {
public:
    int GetCurrentUserId() const override { return 1; }
};

class NoMail : public Analytics::ISupportEmailSender {
public:
    void Send(Analytics::SupportEmailSource, const std::vector<std::pair<std::string, std::string>>&) override { }
};

// The regular stack with the selector's and the universal popup's templates; the rows get the
// localization manager, the popup helper and the names service by injection.
class LanguageSelectorTest : public ::testing::Test {
protected:
    // The body runs once all members below exist, so binding them by reference is fine. Every
    // binding has to come before Build, as that call starts the initialization, including the
    // manager's remote check that FinishRemoteUpdate later answers.
    LanguageSelectorTest()
    {
        LanguageSelectorScreen::RegisterTemplate(templates);
        UniversalPopup::RegisterTemplate(templates);
        container.Bind<Analytics::IAnalyticsController>().FromInstance(analytics);
        container.Bind<Localization::LocalizationManager>().As<Localization::ILocalizationManager>().FromInstance(
            *localization);
        container.Bind<UniversalPopupHelper>().FromInstance(popupHelper);
        container.Bind<Localization::LanguageNameService>().FromInstance(names);
        container.Build();
    }

    // Ends the once-per-start remote text check (no newer texts), after which the language may
    // change.
    void FinishRemoteUpdate()
    {
        // An announcement must be waiting, since back() on an empty list is undefined. A failed
        // ASSERT leaves just this helper and not the test that called it, though the test is still
        // marked as failed.
        ASSERT_FALSE(remote.announcements.empty());
        remote.announcements.back().source.TrySetResult(std::nullopt);
        // The answer is taken up by code waiting on the task, so one frame has to pass before the
        // manager can be asked whether it is synchronized.
        loop.RunFrames(1);
        ASSERT_TRUE(localization->IsRemoteSynchronized());
    }

    // Creates the screen through the manager, as the app would, and runs two frames so that its
    // start-up has filled the list before a test looks at the rows.
    LanguageSelectorScreen& Open()
    {
        auto* screen = screens.CreateScreen<LanguageSelectorScreen>();
        EXPECT_NE(screen, nullptr);
        loop.RunFrames(2);
        return *screen;
    }

    // Reads the rows from the container's children, so their order is the order on screen. The
    // pointers belong to the scene and hold only as long as the rows do.
    std::vector<LanguageItem*> Rows(const LanguageSelectorScreen& screen) const
    {
        std::vector<LanguageItem*> rows;
        Platform::Node* container = screen.LanguageTogglesContainer();
        for (std::size_t i = 0; i < container->ChildCount(); ++i)
            rows.push_back(container->GetChild(i)->GetComponent<LanguageItem>());
        return rows;
    }

    // Gives the codes of all rows whose toggle is on, instead of the first one. Comparing the
    // result with a one-element list thus checks both that the right row is marked and that no
    // second one is.
    static std::vector<std::string> OnRows(const std::vector<LanguageItem*>& rows)
    {
        std::vector<std::string> on;
        for (const LanguageItem* row : rows)
            if (row->GetToggle()->IsOn())
                on.push_back(row->LanguageCode());
        return on;
    }

    // Gives null both when no screen is open and when the top one is something other than a popup,
    // so a null result after a tap means that no question was asked.
    UniversalPopup* TopPopup() const
    {
        BaseScreen* top = screens.GetTopScreen();
        return top ? dynamic_cast<UniversalPopup*>(top) : nullptr;
    }

    // Fires the click handlers directly, without pointer input or hit testing, so the row's
    // position and visibility play no part.
    static void Tap(const LanguageItem& row) { row.GetNode().GetComponent<Platform::Button>()->onClick.Invoke(); }

    // Members are built in this order and destroyed in reverse, so each must stand below whatever
    // its initializer uses: the manager below the harness and the remote source, the screen
    // manager below the layers and factory, the popup helper below the screens, user and mail.
    Journal journal;
    Platform::Loop loop{Platform::ClockMode::Manual};
    Localization::Testing::LocalizationHarness harness{std::string(BuiltIn)};
    Localization::Testing::FakeRemoteSource remote;
    // Its remote check starts when the container initialises it.
    std::unique_ptr<Localization::LocalizationManager> localization =
        harness.MakeManager(Platform::SystemLanguage::English, &remote);
    Platform::Scene scene{loop};
    Platform::TemplateRegistry templates;
    RecordingAnalytics analytics{journal};
    Platform::Container container;
    UILayers& layers = UILayers::CreateUnder(scene.CreateNode("UI"));
    ScreensRegistry registry;
    ScreensRegistryManager registryManager{registry};
    ScreenShowRulesRegistry rules;
    ScreenFactoryRegularInitialization factory{container, templates};
    ScreenManager screens{layers, factory, registryManager, rules};
    NoUser user;
    NoMail mail;
    UniversalPopupHelper popupHelper{screens, user, *localization, mail};
    Localization::LanguageNameService names;
};

TEST_F(LanguageSelectorTest, OneRowPerLanguageInTheManagersOrderWithTheCurrentOneMarked)
{
    LanguageSelectorScreen& screen = Open();
    EXPECT_EQ(screen.AnalyticsScreenId(), "app_language_select");
    const std::vector<LanguageItem*> rows = Rows(screen);
    // The sizes are asserted first because the loop uses one index for both lists.
    ASSERT_EQ(rows.size(), localization->AvailableLanguageCodes().size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string& code = localization->AvailableLanguageCodes()[i];
        SCOPED_TRACE(code);
        EXPECT_EQ(rows[i]->LanguageCode(), code);
        EXPECT_EQ(rows[i]->LanguageText()->GetText(), Localization::LanguageNameService::NativeNameOrCode(code));
        const bool current = code == "en";
        EXPECT_EQ(rows[i]->GetToggle()->IsOn(), current);
    }
    EXPECT_EQ(OnRows(rows), std::vector<std::string>{"en"});
}

TEST_F(LanguageSelectorTest, TheCurrentRowOpensNothingAnotherAsksAndSwitchesOnConfirm)
{
    FinishRemoteUpdate();
    LanguageSelectorScreen& screen = Open();
    const std::vector<LanguageItem*> rows = Rows(screen);
    LanguageItem* english = nullptr;
    LanguageItem* russian = nullptr;
    for (LanguageItem* row : rows) {
        if (row->LanguageCode() == "en")
            english = row;
        if (row->LanguageCode() == "ru")
            russian = row;
    }
    ASSERT_NE(english, nullptr);
    ASSERT_NE(russian, nullptr);
    // The two colours are taken from the rows instead of being written down here, so a new palette
    // does not break the test. After the switch they must have changed places.
    const Platform::Color selected = english->LanguageText()->GetColor();
    const Platform::Color deselected = russian->LanguageText()->GetColor();
    EXPECT_NE(selected, deselected);

    Tap(*english);
    EXPECT_EQ(TopPopup(), nullptr);

    Tap(*russian);
    UniversalPopup* popup = TopPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->HeaderKey(), "please_note_popup");
    // This has to be an ASSERT, since the next lines index the second button. Index 1 is the
    // confirming one, as its key shows.
    ASSERT_EQ(popup->Buttons().size(), 2u);
    EXPECT_EQ(popup->Buttons()[1].localizationKey, "change_btn");
    popup->PressButton(1);
    loop.RunFrames(2);

    EXPECT_EQ(localization->CurrentLanguageCode(), "ru");
    // These are the row pointers collected before the switch, so the check also relies on the rows
    // being updated in place and not built anew.
    EXPECT_EQ(OnRows(rows), std::vector<std::string>{"ru"});
    EXPECT_EQ(russian->LanguageText()->GetColor(), selected);
    EXPECT_EQ(english->LanguageText()->GetColor(), deselected);
}

TEST_F(LanguageSelectorTest, ConfirmingWhileTheRemoteTextsAreCheckedChangesNothing)
{
    // The remote check started with the container and waits for the back end's answer.
    ASSERT_FALSE(localization->IsRemoteSynchronized());
    LanguageSelectorScreen& screen = Open();
    const std::vector<LanguageItem*> rows = Rows(screen);
    for (LanguageItem* row : rows) {
        if (row->LanguageCode() != "ru")
            continue;
        Tap(*row);
        // The popup still opens while the check is pending; it is the confirmation that must have
        // no effect.
        ASSERT_NE(TopPopup(), nullptr);
        TopPopup()->PressButton(1);
    }
    loop.RunFrames(2);
    EXPECT_EQ(localization->CurrentLanguageCode(), "en");
    EXPECT_EQ(OnRows(rows), std::vector<std::string>{"en"});
}

TEST_F(LanguageSelectorTest, TheBackButtonClosesTheScreen)
{
    LanguageSelectorScreen& screen = Open();
    screen.BackButton()->onClick.Invoke();
    loop.Advance(500);
    loop.RunFrames(2);
    EXPECT_TRUE(screens.Screens().empty());
}

TEST_F(LanguageSelectorTest, LanguageSelectorPicture)
{
    // The renderer, the screen size and the reference picture must all agree on these two values.
    constexpr int W = 360;
    constexpr int H = 640;
    Platform::Screen::SetSize(W, H);
    UILayers::AddCanvas(*layers.Screens().Parent());
    std::unique_ptr<Platform::SdlRenderer> renderer = Platform::SdlRenderer::Software(W, H);
    Platform::FramePresenter::Options options;
    options.followScreen = true;
    Platform::FramePresenter presenter(loop, *renderer, options);
    Open();
    loop.Advance(400);
    loop.RunFrames(2);
    int w = 0, h = 0;
    // Capture writes the frame's real size to w and h, which is checked before the pixels are
    // compared.
    const std::vector<std::uint8_t> frame = presenter.Capture(w, h);
    ASSERT_EQ(w, W);
    ASSERT_EQ(h, H);
    Platform::Testing::ExpectFrameMatchesReference(
        frame, W, H, std::string(QUILLORA_SOURCE_DIR) + "/src/screens/language/LanguageSelectorPicture_reference.png",
        "LanguageSelectorPicture");
    Platform::Screen::Reset();
}

} // namespace
} // namespace Orvane::Testing
