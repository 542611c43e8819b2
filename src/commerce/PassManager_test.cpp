/*
 * Checks the pass popups on a real screen stack with a fake localization manager. One fixture
 * covers the texts, the analytics id and the closing button for each pass type, and the info
 * button that opens a popup by click. A second fixture compares the ad pass and daily pass popups
 * with stored pictures.
 */
#include "src/commerce/PassManager.h"

#include "src/backend/client/FakeLocalizationManager_testsupport.h"
#include "src/commerce/PassPopupButton.h"
#include "src/core/localization/LocalizationExtension.h"
#include "src/screens/PopupPicture_testsupport.h"
#include "src/screens/ScreenStackFixture_testsupport.h"
#include "src/screens/UniversalPopup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orvane::Commerce::Testing {
namespace {

using Orvane::Testing::Journal;
using Orvane::Testing::ScreenStackFixture;

class PassManagerTest : public ::testing::Test {
protected:
    PassManagerTest()
    {
        // The localization manager is set statically, so the destructor must clear it again or
        // later tests would reach a destroyed fake.
        Localization::LocalizationExtension::SetLocalizationManager(&texts);
        UniversalPopup::RegisterTemplate(t.templates);
        // The info button resolves PassManager from this container when it is instantiated, so the
        // binding has to be there before Build.
        services.Bind<PassManager>().FromInstance(passes);
        services.Build();
        t.templates.Register("Test/PassPopupButton", [](Platform::Node& root) {
            root.AddComponent<Platform::Button>();
            root.AddComponent<PassPopupButton>().SetPassType(PassType::DailyPass);
        });
    }
    ~PassManagerTest() override { Localization::LocalizationExtension::SetLocalizationManager(nullptr); }

    UniversalPopup* Top() const { return dynamic_cast<UniversalPopup*>(t.screens.GetTopScreen()); }

    Orvane::Testing::FakeLocalizationManager texts;
    // Declared before passes, which keeps a reference to its screens; members are built in this
    // order and destroyed in reverse.
    ScreenStackFixture t;
    PassManager passes{t.screens};
    Platform::Container services;
};

TEST_F(PassManagerTest, EachPassHasItsTextsAndScreenIdAndOneClosingButton)
{
    struct Case {
        PassType type;
        const char* header;
        const char* body;
        const char* screenId;
    };
    const std::vector<Case> cases = {
        {PassType::AdPass, "tag_ad_pass", "ad_pass_popup_desc", "ad_pass_info_popup"},
        {PassType::DailyPass, "tag_daily_pass", "daily_pass_popup_desc", "daily_pass_info_popup"},
        {PassType::None, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenId);
        // The stack is shared by all cases, so the journal is emptied to leave only this popup's
        // screen open in it.
        t.journal.clear();
        UniversalPopup* popup = passes.ShowPassPopup(c.type);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(Top(), popup);
        EXPECT_EQ(popup->Images(), std::vector<UniversalPopupImageType>{UniversalPopupImageType::Logo});
        EXPECT_EQ(popup->HeaderKey(), c.header);
        EXPECT_EQ(popup->BodyKey(), c.body);
        EXPECT_EQ(popup->AnalyticsScreenId(), c.screenId);
        // The popup's own screen open; an empty id sends none.
        const Journal opened =
            c.screenId[0] == '\0' ? Journal{} : Journal{std::string("screen_open screen_id=") + c.screenId};
        EXPECT_EQ(t.journal, opened);
        ASSERT_EQ(popup->Buttons().size(), 1U);
        EXPECT_EQ(popup->Buttons()[0].localizationKey, "ok_btn");
        popup->PressButton(0);
        // Closing takes time and frames; the stack must be empty before the next case checks its
        // top screen.
        t.loop.Advance(1000);
        t.loop.RunFrames(2);
        EXPECT_EQ(Top(), nullptr);
    }
}

TEST_F(PassManagerTest, TheInfoButtonOpensItsPassWhileEnabled)
{
    Platform::Node& parent = t.scene.CreateNode("Holder");
    auto* button = t.templates.Instantiate<Platform::Button>("Test/PassPopupButton", &parent, true, &services);
    ASSERT_NE(button, nullptr);
    // The template sets only the pass type, so this click also covers the button being found on
    // the same node.
    button->onClick.Invoke();
    ASSERT_NE(Top(), nullptr);
    EXPECT_EQ(Top()->HeaderKey(), "tag_daily_pass");
    Top()->PressButton(0);
    t.loop.Advance(1000);
    t.loop.RunFrames(2);
    ASSERT_EQ(Top(), nullptr);

    // Switching the node off drops the click subscription, so the same click opens nothing;
    // switching it on subscribes again.
    button->GetNode().SetActive(false);
    button->onClick.Invoke();
    EXPECT_EQ(Top(), nullptr);
    button->GetNode().SetActive(true);
    button->onClick.Invoke();
    EXPECT_NE(Top(), nullptr);
}

class PassPopupPicture : public ::testing::Test {
protected:
    // Comes first because passes is built from its screens.
    Orvane::Testing::PopupPicture picture;
    PassManager passes{picture.t.screens};
};

TEST_F(PassPopupPicture, AdPass)
{
    ASSERT_NE(passes.ShowPassPopup(PassType::AdPass), nullptr);
    picture.ExpectPicture("src/commerce", "AdPassPopupPicture");
}

TEST_F(PassPopupPicture, DailyPass)
{
    ASSERT_NE(passes.ShowPassPopup(PassType::DailyPass), nullptr);
    picture.ExpectPicture("src/commerce", "DailyPassPopupPicture");
}

} // namespace
} // namespace Orvane::Commerce::Testing
