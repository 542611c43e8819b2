/*
 * Checks the version label text for four build number assets, and that the real asset carries a
 * number. Each case writes its own asset into a temporary root, builds a small scene, runs one
 * frame and reads the text back.
 */
#include "src/ui/ApplicationVersionComponent.h"

#include "platform/device/TempFolder_testsupport.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace Orvane {
namespace {

TEST(ApplicationVersionComponent, ShowsTheVersionAndTheAndroidBuildNumberOrZero)
{
    struct Case {
        const char* name;
        std::optional<std::string> asset;
        const char* label;
    };
    for (const Case& c : std::vector<Case>{
             {"both numbers", R"({"BuildNumberAndroid": "215", "BuildNumberIos": "9"})", "Version: 1.4.2 #215"},
             {"no Android number", R"({"BuildNumberIos": "9"})", "Version: 1.4.2 #0"},
             {"an empty Android number", R"({"BuildNumberAndroid": ""})", "Version: 1.4.2 #0"},
             {"no asset", std::nullopt, "Version: 1.4.2 #0"},
         }) {
        SCOPED_TRACE(c.name);
        Platform::Testing::TempFolder folder;
        std::filesystem::create_directories(folder.Path() / "Settings");
        // With no value, no file is written and only the empty folder exists. The stream is a
        // temporary, so the file is flushed and closed before the component can read it.
        if (c.asset)
            std::ofstream(folder.Path() / "Settings" / "BuildNumberData.json") << *c.asset;
        Platform::Resources::SetRoot(folder.Path());

        Platform::Loop loop(Platform::ClockMode::Manual);
        Platform::Scene scene(loop);
        Platform::Node& node = scene.CreateNode("Version");
        auto& text = node.AddComponent<Platform::Text>();
        auto& label = node.AddComponent<ApplicationVersionComponent>();
        label.SetApplicationVersion("1.4.2");
        loop.RunFrames(1);
        // A failed expectation does not leave the loop body, so the root is still reset below
        // before the next case or test.
        EXPECT_EQ(text.GetText(), c.label);
        Platform::Resources::ResetRoot();
    }
}

TEST(ApplicationVersionComponent, TheShippedAssetHasABuildNumber)
{
    EXPECT_NE(ApplicationVersionComponent::GetBuildNumber(), "0");
}

} // namespace
} // namespace Orvane
