/*
 * Starts the whole app on a test back end and a temporary data folder, asks the reader's manager
 * to open one comic episode, and checks that the reader, the screen manager and the analytics id
 * agree on what is shown. The expected episode id is read straight from the back end, so it does
 * not depend on the reader being tested.
 */
#include "tests/e2e/AppStart_testsupport.h"
#include "tests/e2e/BackEnd_testsupport.h"

#include "platform/device/TempFolder_testsupport.h"
#include "src/backend/identity/AuthService.h"
#include "src/reader/IReadPageScreenManager.h"
#include "src/reader/ToonResourceWrapper.h"
#include "src/reader/screen/ReadPageScreen.h"
#include "src/reader/screen/ReadPageScreenManager.h"
#include "src/screens/ScreenManager.h"

#include <gtest/gtest.h>

namespace Orvane::E2e {
namespace {

// The app started through its phase tables opens the reader through the entry point the
// content-type router calls.
TEST(ReaderInTheApp, TheAppsEntryPointOpensAComicEpisodeInTheReader)
{
    // The locals go in reverse order, so the app is destroyed before the folder and the back end
    // it was given.
    BackEnd backEnd;
    Platform::Testing::TempFolder dataDir;
    AppStart app(dataDir.Path(), backEnd.Root());
    ASSERT_TRUE(app.FinishStart());
    ASSERT_TRUE(app.WaitForStart());
    ASSERT_NE(app.Managers(), nullptr);

    const nlohmann::json title =
        backEnd.GetJson("/api/v2/toons/toons/1?include=episodes", *app.Get<Login::AuthService>().Token())["data"];
    ASSERT_EQ(title.at("type").get<std::string>(), "comic");
    const int episodeId = title.at("episodes").at(0).at("id").get<int>();

    app.Managers()->Resolve<Reader::IReadPageScreenManager>().OpenOrUpdateAsync(1, episodeId, false);
    auto& reader = app.Managers()->Resolve<Reader::ReadPageScreenManager>();
    auto& screens = app.Managers()->Resolve<ScreenManager>();
    // Nothing awaits the open call, so the test polls until a screen exists and loading has ended.
    ASSERT_TRUE(app.WaitUntil([&] { return reader.Screen() && !reader.IsLoading(); }));
    EXPECT_EQ(screens.FindScreen<Reader::ReadPageScreen>(), reader.Screen());
    EXPECT_EQ(reader.GetToonResourceWrapper()->CurrentEpisodeId(), episodeId);
    EXPECT_EQ(reader.Screen()->AnalyticScreenId(), "toon_read_page");
}

} // namespace
} // namespace Orvane::E2e
