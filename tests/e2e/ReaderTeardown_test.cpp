#include "tests/e2e/E2eTest_testsupport.h"

#include "src/reader/IReadPageScreenManager.h"
#include "src/reader/screen/ReadPageScreen.h"
#include "src/reader/screen/ReadPageScreenManager.h"
#include "src/screens/ScreenManager.h"
#include "src/screens/UILayers.h"

#include <gtest/gtest.h>

namespace Orvane::E2e {
namespace {

using nlohmann::json;

// The reader's screens go with the managers container, while what they reach still exists:
// a reload or the end of the app with a reader open touches no service that is gone (the
// sanitizers see it otherwise).
class ReaderTeardownTest : public E2eTest {
protected:
    // Opens the first episode of the first title of the type and waits until it is read.
    bool OpenFirst(const std::string& type)
    {
        const json titles =
            backEnd.GetJson("/api/v2/toons/toons?per_page=50&include=episodes", *run->Auth().Token())["data"];
        for (const json& title : titles)
            if (title.at("type") == type) {
                auto& reader = run->Managers()->Resolve<Reader::ReadPageScreenManager>();
                reader.OpenOrUpdateAsync(title.at("id").get<int>(), title.at("episodes").at(0).at("id").get<int>(),
                                         false);
                return run->WaitUntil([&] { return reader.Screen() && !reader.IsLoading(); });
            }
        return false;
    }
};

// The reader's screens go with the managers container while what they reach still exists: a
// reload, or the end of the app, with a reader open touches no service that is gone (the
// sanitizers would see it).
TEST_F(ReaderTeardownTest, AReloadAndTheEndOfTheAppWithTheReaderOpen)
{
    StartSignedIn();
    for (const char* type : {"comic", "novel"}) {
        SCOPED_TRACE(type);
        ASSERT_TRUE(OpenFirst(type));
        const int loads = run->SceneLoads();
        run->Driver().Reload();
        ASSERT_TRUE(run->WaitUntil([&] { return run->SceneLoads() == loads + 1; }));
        ASSERT_TRUE(run->FinishStart());
        ASSERT_NE(run->Managers(), nullptr);
        EXPECT_FALSE(run->Managers()->Resolve<ScreenManager>().HasScreen<Reader::ReadPageScreen>());
        EXPECT_EQ(run->Get<UILayers>().Screens().ChildCount(), 1u) << "only the new main screen";
    }
    // The app ends with the novel open.
    ASSERT_TRUE(OpenFirst("novel"));
    run.reset();
}

} // namespace
} // namespace Orvane::E2e
