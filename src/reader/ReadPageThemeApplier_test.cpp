/*
 * Tests how theme colours reach a row's image and texts, how the theme repository answers a failed
 * lookup, and how a dropdown close request is delivered. The applier tests run a real settings
 * controller over fake user, storage and time objects, so a call to SetThemeType travels through
 * the change event to the painted components. The other tests need no scene.
 */
#include "src/reader/ReadPageThemeApplier.h"

#include <gtest/gtest.h>

#include "platform/runtime/Loop.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "src/reader/ReadPageDropdownOptionsCloseInvoker.h"
#include "src/reader/ReadPageNovelSettingsController.h"
#include "src/reader/ReaderFixtures_testsupport.h"

namespace Orvane::Reader {
namespace {

// Builds one row with a background image, a text and a child title, all painted by one applier.
// The members are initialised in declaration order, so the loop precedes the scene, and the
// storage, time, themes and user precede the settings that refer to them.
class ThemeApplierTest : public ::testing::Test {
protected:
    ThemeApplierTest()
    {
        // Has to come before Setup, which may paint at once and so read the settings' theme.
        settings.Initialize();
        Platform::Node& node = scene.CreateNode("row");
        image = &node.AddComponent<Platform::Image>();
        text = &node.AddComponent<Platform::Text>();
        title = &node.CreateChild("title").AddComponent<Platform::Text>();
        applier = &node.AddComponent<ReadPageThemeApplier>();
        std::vector<std::unique_ptr<IReadPageThemeApplierPart>> parts;
        parts.push_back(std::make_unique<ReadPageThemeBackgroundApplierPart>(*image));
        parts.push_back(std::make_unique<ReadPageThemeTextColorApplier>(*text));
        parts.push_back(std::make_unique<ReadPageThemeTitleColorApplier>(*title));
        applier->Setup(settings, std::move(parts));
    }

    Platform::Loop loop{Platform::ClockMode::Manual};
    Platform::Scene scene{loop};
    Testing::FakeUserProfile user;
    Testing::MemoryStorage storage;
    StorageSystem::AccountSpecificStorage accountStorage{user, storage};
    Testing::ManualTime time;
    ReadPageThemeRepository themes = ReadPageThemeRepository::Builtin();
    ReadPageNovelSettingsController settings{accountStorage, time, themes, user};
    Platform::Image* image = nullptr;
    Platform::Text* text = nullptr;
    Platform::Text* title = nullptr;
    ReadPageThemeApplier* applier = nullptr;
};

TEST_F(ThemeApplierTest, FollowsTheThemeWhileEnabledAndShowsTheDefaultWhileDisabled)
{
    ReadPageTheme white;
    ASSERT_TRUE(themes.TryGetThemeByType(ReadPageThemeType::WhiteTheme, white));
    ReadPageTheme black;
    ASSERT_TRUE(themes.TryGetThemeByType(ReadPageThemeType::BlackTheme, black));
    // No theme has been set yet, so this colour comes from the painting done during Setup.
    EXPECT_EQ(image->GetColor(), black.backgroundColor);

    settings.SetThemeType(ReadPageThemeType::WhiteTheme);
    EXPECT_EQ(image->GetColor(), white.backgroundColor);
    EXPECT_EQ(text->GetColor(), white.textColor);
    EXPECT_EQ(title->GetColor(), white.titleColor);

    applier->SetEnabled(false);
    EXPECT_EQ(image->GetColor(), themes.DefaultTheme.backgroundColor);
    EXPECT_EQ(text->GetColor(), themes.DefaultTheme.textColor);
    // The background tells the two apart: black has alpha 1 and the default alpha 0. Their text
    // colours are both white at 0.8, so a text check would prove nothing here.
    settings.SetThemeType(ReadPageThemeType::BlackTheme);
    EXPECT_EQ(image->GetColor(), themes.DefaultTheme.backgroundColor) << "a disabled applier does not follow";

    // The theme changes while the applier is disabled, so the white colours below can only come
    // from enabling it again.
    settings.SetThemeType(ReadPageThemeType::WhiteTheme);
    applier->SetEnabled(true);
    EXPECT_EQ(image->GetColor(), white.backgroundColor);
    EXPECT_EQ(title->GetColor(), white.titleColor);
}

TEST(ThemeRepositoryTest, AMissingTypeGivesFalseAndAnAllZeroTheme)
{
    const ReadPageThemeRepository empty;
    // Starts from a filled theme, so the zero colour below shows that the failed lookup overwrote
    // it.
    ReadPageTheme theme = ReadPageThemeRepository::Builtin().Themes().front();
    EXPECT_FALSE(empty.TryGetThemeByType(ReadPageThemeType::WhiteTheme, theme));
    EXPECT_EQ(theme.textColor, Platform::Color(0, 0, 0, 0));
    EXPECT_EQ(empty.DefaultTheme.backgroundColor, Platform::Color(28 / 255.0f, 28 / 255.0f, 28 / 255.0f, 0));
    EXPECT_EQ(empty.DefaultTheme.textColor, Platform::Color(1, 1, 1, 0.8f));
}

TEST(DropdownOptionsCloseInvokerTest, ACloseRequestReachesTheSubscribedPanelOnly)
{
    ReadPageDropdownOptionsCloseInvoker invoker;
    invoker.RequestClose(true); // nobody listens: nothing happens
    std::vector<bool> requests;
    auto subscription = invoker.OnRequestClose().Subscribe([&](bool immediately) { requests.push_back(immediately); });
    invoker.RequestClose(false);
    invoker.RequestClose(true);
    // Two entries, not three: the request made before subscribing is not replayed.
    EXPECT_EQ(requests, (std::vector<bool>{false, true}));
}

} // namespace
} // namespace Orvane::Reader
