// The small buttons of the UI toolkit that act on the screen stack.
#include "src/discovery/IMainScreenTabs.h"
#include "src/screens/ScreenStackFixture_testsupport.h"
#include "src/ui/helpers/HomeButton.h"
#include "src/ui/helpers/OpenStoreButton.h"

#include <gtest/gtest.h>

namespace Orvane::Testing {
namespace {

class TabbedMainScreen : public TestMainScreen, public Discovery::IMainScreenTabs {
public:
    void SetSelectedTab(Discovery::IMainScreenTabs::Tab tab) override { _tab = tab; }
    Discovery::IMainScreenTabs::Tab SelectedTab() const override { return _tab; }

private:
    // Starts on a tab other than Home, so the check below passes only if the button's click
    // selected it.
    Discovery::IMainScreenTabs::Tab _tab = Discovery::IMainScreenTabs::Tab::MyLibrary;
};

TEST(SmallScreenButtons, HomeUnwindsToTheMainScreensHomeTabAndStoreOpensTheShop)
{
    ScreenStackFixture t;
    // Replaces the fixture's main screen template and must come before Open. The inherited
    // ScreenType still leads to the "MainScreen" row.
    t.Template<TabbedMainScreen>("Screens/MainScreen");
    auto& main = t.Open<TabbedMainScreen>("main");
    t.Open<ProfileScreen>("profile");
    t.Open<NoAdsPopup>("popup");

    Platform::Node& home = t.scene.CreateNode("Home");
    // The node stays inactive while it is wired up, so the component is enabled with its stack
    // already set.
    home.SetActive(false);
    auto& homeButton = home.AddComponent<Platform::Button>();
    home.AddComponent<UI::HomeButton>().SetScreenManager(&t.screens);
    home.SetActive(true);
    homeButton.onClick.Invoke();
    // Gives the profile and the popup time to close on the manual clock.
    t.loop.Advance(500);
    EXPECT_EQ(t.screens.GetTopScreen(), &main);
    EXPECT_EQ(main.SelectedTab(), Discovery::IMainScreenTabs::Tab::Home);

    Platform::Node& store = t.scene.CreateNode("Store");
    store.SetActive(false);
    auto& storeButton = store.AddComponent<Platform::Button>();
    auto& open = store.AddComponent<UI::OpenStoreButton>();
    open.SetScreenManager(&t.screens);
    open.SetButton(&storeButton);
    store.SetActive(true);
    storeButton.onClick.Invoke();
    ASSERT_NE(t.screens.GetTopScreen(), nullptr);
    EXPECT_EQ(t.screens.GetTopScreen()->TypeName(), "ShopScreen");
    // The click after this must not open a second shop: the stack keeps the main screen and the
    // one shop, hence two.
    store.SetActive(false);
    storeButton.onClick.Invoke();
    EXPECT_EQ(t.screens.Screens().size(), 2u) << "subscribed only while enabled";
}

} // namespace
} // namespace Orvane::Testing
