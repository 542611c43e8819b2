/*
 * Checks the auto-unlock switch as it sits in an overlay menu, from the toggle down to the stored
 * setting. The fixture registers a small template, builds it with a container that holds the real
 * service and popup helper, and keeps pointers to the parts. Tests then call SetToon or flip the
 * toggle and look at three places: the toggle's shown state, the service's answer and the journal,
 * which receives the service's events through the screen fixture's analytics.
 */
#include "src/commerce/AutoUnlockToggle.h"

#include "src/backend/client/FakeLocalizationManager_testsupport.h"
#include "src/commerce/AutoUnlockService.h"
#include "src/commerce/CommerceTestParameters_testsupport.h"
#include "src/core/localization/LocalizationExtension.h"
#include "src/reader/ReaderFixtures_testsupport.h"
#include "src/screens/ScreenStackFixture_testsupport.h"
#include "src/screens/UniversalPopupHelper.h"
#include "src/screens/overlay/OverlayMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orvane::Commerce::Testing {
namespace {

using Orvane::Testing::Journal;
using Orvane::Testing::ScreenStackFixture;

// Fills the mail sender argument of the popup helper and drops whatever is sent.
class NoSupportMail final : public Analytics::ISupportEmailSender {
public:
    void Send(Analytics::SupportEmailSource, const std::vector<std::pair<std::string, std::string>>&) override { }
};

// A switch with its info button inside an overlay menu, on the real service over memory storage.
class AutoUnlockToggleTest : public ::testing::Test {
protected:
    AutoUnlockToggleTest()
    {
        // This is a static setting that points at a member of the fixture, so the destructor sets
        // it back to null before that member goes.
        Localization::LocalizationExtension::SetLocalizationManager(&texts);
        UniversalPopup::RegisterTemplate(t.templates);
        // Both bindings have to be made before Build, and the container has to be built before the
        // template is instantiated with it, since the switch resolves the two from there.
        services.Bind<IAutoUnlockService>().FromInstance(service);
        services.Bind<UniversalPopupHelper>().FromInstance(popups);
        services.Build();
        // The toggle, the info button and the menu are handed over while the template is being
        // built, with no title yet, so the switch starts locked.
        t.templates.Register("Test/AutoUnlockToggle", [](Platform::Node& root) {
            auto& menu = root.AddComponent<OverlayMenu>();
            Platform::Node& row = root.CreateChild("Row");
            auto& toggle = row.AddComponent<AutoUnlockToggle>();
            toggle.SetToggle(&row.AddComponent<Platform::Toggle>());
            toggle.SetInfoButton(&row.CreateChild("Info").AddComponent<Platform::Button>());
            toggle.SetOverlayMenu(&menu);
        });
        menu = &t.templates.Instantiate("Test/AutoUnlockToggle", &t.scene.CreateNode("Holder"), true, &services);
        // The nodes belong to the scene; these are plain pointers into it.
        subject = menu->Find("Row")->GetComponent<AutoUnlockToggle>();
        toggle = subject->GetToggle();
    }
    ~AutoUnlockToggleTest() override { Localization::LocalizationExtension::SetLocalizationManager(nullptr); }

    Orvane::Testing::FakeLocalizationManager texts;
    ScreenStackFixture t;
    EpisodeParametersDouble parameters;
    Reader::Testing::MemoryStorage storage;
    Reader::Testing::FakeUserProfile user;
    StorageSystem::AccountSpecificStorage accountStorage{user, storage};
    AutoUnlockService service{t.analytics, parameters, accountStorage};
    NoSupportMail mail;
    UniversalPopupHelper popups{t.screens, user, texts, mail};
    Platform::Container services;
    Platform::Node* menu = nullptr;
    AutoUnlockToggle* subject = nullptr;
    Platform::Toggle* toggle = nullptr;
    std::shared_ptr<Protocol::EpisodeResource> episode = MakeEpisode(31, 4);
};

TEST_F(AutoUnlockToggleTest, WithoutATitleAndAnEpisodeTheSwitchStaysLockedAndUnchanged)
{
    // Title 7 is on beforehand, so in the "no episode" cases the service has a state that the
    // switch could wrongly show or overwrite.
    service.EnableAutoUnlock(7, episode, true);
    t.journal.clear();
    EXPECT_FALSE(toggle->IsInteractable());
    struct Case {
        const char* name;
        int toonId;
        bool withEpisode;
        bool shownBefore;
    };
    // Both cases run with the toggle shown off and shown on. Either one alone would also pass if
    // SetToon forced the toggle to a fixed value.
    for (const Case c : {Case{"no title", 0, true, false}, Case{"no title, shown on", 0, true, true},
                         Case{"no episode", 7, false, false}, Case{"no episode, shown on", 7, false, true}}) {
        SCOPED_TRACE(c.name);
        toggle->SetIsOnWithoutNotify(c.shownBefore);
        subject->SetToon(c.toonId, c.withEpisode ? episode : nullptr);
        EXPECT_FALSE(subject->HasToon());
        EXPECT_FALSE(toggle->IsInteractable());
        EXPECT_EQ(toggle->IsOn(), c.shownBefore);
        // A change made anyway reaches no title.
        toggle->SetIsOn(!c.shownBefore);
    }
    // The last case flipped the toggle from on to off while title 7 was given without an episode;
    // the title is still on, so the change went nowhere.
    EXPECT_TRUE(service.IsAutoUnlockEnabled(7));
    EXPECT_EQ(t.journal, Journal{});
}

TEST_F(AutoUnlockToggleTest, ATitleShowsItsStateSilentlyAndTheSwitchChangesIt)
{
    service.EnableAutoUnlock(7, episode, true);
    // Enabling title 7 has already saved, so later saves are compared with this count and not with
    // zero.
    const int savesBefore = storage.saves;
    t.journal.clear();
    subject->SetToon(7, episode);
    EXPECT_TRUE(subject->HasToon());
    EXPECT_TRUE(toggle->IsInteractable());
    EXPECT_TRUE(toggle->IsOn());
    // Title 9 was not enabled, so the toggle goes from on to off here. That is a real change of
    // the shown value, and it must still cause no save and no event.
    subject->SetToon(9, episode);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(storage.saves, savesBefore);
    EXPECT_EQ(t.journal, Journal{});

    toggle->SetIsOn(true);
    EXPECT_TRUE(service.IsAutoUnlockEnabled(9));
    EXPECT_EQ(t.journal, Journal{"auto_unlock_settings_changed episode_id=31 episode_number=4 condition=True"});
}

TEST_F(AutoUnlockToggleTest, TheInfoButtonExplainsAutoUnlockAndHidesTheMenu)
{
    menu->Find("Row/Info")->GetComponent<Platform::Button>()->onClick.Invoke();
    auto* popup = dynamic_cast<UniversalPopup*>(t.screens.GetTopScreen());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->HeaderKey(), "autounlock_info_title");
    // The loop is not advanced after the click, so the menu has to be hidden within the click
    // itself.
    EXPECT_FALSE(menu->ActiveSelf());
}

} // namespace
} // namespace Orvane::Commerce::Testing
