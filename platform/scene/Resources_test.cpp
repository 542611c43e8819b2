/*
 * Checks asset lookup against throwaway folders in the temp directory and against the real
 * built-in resources. The fixture writes the same files into an outer folder and into "inner" and
 * makes "inner" the root, so "../secret" names a file that exists and its refusal is what gets
 * tested. The root is process-wide, so the fixture resets it on teardown and the default-root test
 * resets it before looking.
 */
#include "platform/scene/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace Platform;

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test name in the folder name keeps the fixture's tests apart.
        root = std::filesystem::temp_directory_path() /
               ("quillora_resources_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root / "Settings");
        Write("Settings/AppSettings.json", R"({"buildNumber": 42, "name": "Quillora"})");
        Write("Settings/Broken.json", R"({"buildNumber": )");
        Write("Texts/Terms.txt", "line one\nline two\n");
        Write("secret.txt", "outside");
        std::filesystem::create_directories(root / "inner");
        Resources::SetRoot(root / "inner");
    }
    void TearDown() override
    {
        // Reset first, so the root doesn't stay on a folder that is about to go.
        Resources::ResetRoot();
        std::filesystem::remove_all(root);
    }
    void Write(const std::string& relative, const std::string& text)
    {
        std::filesystem::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << text;
        std::filesystem::create_directories((root / "inner" / relative).parent_path());
        std::ofstream(root / "inner" / relative, std::ios::binary) << text;
    }

    std::filesystem::path root;
};

TEST_F(ResourcesTest, LoadsTextAndSettingsByPathWithoutExtension)
{
    EXPECT_EQ(Resources::LoadText("Texts/Terms"), "line one\nline two\n");
    auto settings = Resources::LoadSettings("Settings/AppSettings");
    ASSERT_TRUE(settings.has_value());
    EXPECT_EQ((*settings)["buildNumber"], 42);
    EXPECT_TRUE(Resources::Exists("Settings/AppSettings"));
}

TEST_F(ResourcesTest, MissingMalformedAndEscapingPathsGiveNothing)
{
    EXPECT_FALSE(Resources::LoadText("Texts/Nope").has_value());
    EXPECT_FALSE(Resources::LoadSettings("Settings/Broken").has_value());
    // From inner, "Texts/../../secret" plus ".txt" would land on the outer secret.txt.
    // "/etc/passwd" would replace the root altogether, because joining with an absolute path drops
    // the left side.
    for (const char* path : {"../secret", "/etc/passwd", "Texts/../../secret", "", "Texts\\Terms"})
        EXPECT_FALSE(Resources::LoadText(path).has_value()) << path;
}

TEST(ResourcesDefaultTest, DefaultRootIsFoundFromTheProgramAndHoldsTheBuiltInFiles)
{
    Resources::ResetRoot();
    // The fallback "resources" is relative, so an absolute root shows that the walk up from the
    // program found the folder.
    EXPECT_TRUE(Resources::Root().is_absolute()) << Resources::Root();
    std::ifstream source(std::filesystem::path(QUILLORA_SOURCE_DIR) / "resources/Localization/localization.json",
                         std::ios::binary);
    std::ostringstream expected;
    expected << source.rdbuf();
    EXPECT_EQ(Resources::LoadText("Localization/localization"), expected.str());
}

TEST(ResourcesDefaultTest, FindsTheFolderUnderAnInstallPrefixOrABuildFolder)
{
    const std::filesystem::path base =
        std::filesystem::temp_directory_path() /
        ("quillora_resources_find_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(base / "prefix/bin");
    std::filesystem::create_directories(base / "prefix/share/quillora/resources");
    std::filesystem::create_directories(base / "build/share/quillora/resources");
    std::filesystem::create_directories(base / "build/src/core");
    std::filesystem::create_directories(base / "elsewhere/bin");

    // The programs named here are not created: the search looks at folders only.
    EXPECT_EQ(Resources::FindRootFrom(base / "prefix/bin/quillora"), base / "prefix/share/quillora/resources");
    // Tries build/src/core, then build/src, then build, where the share folder exists.
    EXPECT_EQ(Resources::FindRootFrom(base / "build/src/core/app_core_tests"), base / "build/share/quillora/resources");
    // The walk goes on above base up to "/", so this also relies on no parent of the temp
    // directory holding such a folder.
    EXPECT_EQ(Resources::FindRootFrom(base / "elsewhere/bin/quillora"), std::nullopt);
    std::filesystem::remove_all(base);
}

} // namespace
