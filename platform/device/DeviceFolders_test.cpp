/*
 * Checks where the device folders end up and when they appear on disk. One test gives an explicit
 * data dir, the other steers the XDG variables and HOME towards a temporary folder and puts them
 * back at the end.
 */
#include "platform/device/DeviceFolders.h"

#include "platform/device/TempFolder_testsupport.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace Platform;
using Platform::Testing::TempFolder;

TEST(DeviceFolders, ADataDirHoldsBothFoldersCreatedOnFirstUse)
{
    TempFolder folder;
    DeviceFolders folders(folder / "run");
    // Constructing the object touches nothing on disk, and asking for one folder leaves the other
    // uncreated.
    EXPECT_FALSE(std::filesystem::exists(folder / "run"));
    EXPECT_EQ(folders.PersistentDataPath(), folder / "run" / "data");
    EXPECT_TRUE(std::filesystem::is_directory(folder / "run" / "data"));
    EXPECT_FALSE(std::filesystem::exists(folder / "run" / "cache"));
    EXPECT_EQ(folders.TemporaryCachePath(), folder / "run" / "cache");
    EXPECT_TRUE(std::filesystem::is_directory(folder / "run" / "cache"));
}

TEST(DeviceFolders, WithoutADataDirTheXdgHomesAreUsed)
{
    TempFolder folder;
    const auto restore = [](const char* name, const char* old) {
        if (old)
            ::setenv(name, old, 1);
        else
            ::unsetenv(name);
    };
    const char* oldData = std::getenv("XDG_DATA_HOME");
    const char* oldCache = std::getenv("XDG_CACHE_HOME");
    const char* oldHome = std::getenv("HOME");
    // The values are copied because setenv may invalidate what getenv returned; afterwards the old
    // pointers only tell whether a variable was set at all, so restore can unset it rather than
    // leave it empty.
    const std::string savedData = oldData ? oldData : "", savedCache = oldCache ? oldCache : "",
                      savedHome = oldHome ? oldHome : "";
    ::setenv("XDG_DATA_HOME", (folder / "share").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (folder / "cache").c_str(), 1);
    DeviceFolders folders(std::nullopt, "app");
    EXPECT_EQ(folders.PersistentDataPath(), folder / "share" / "app");
    EXPECT_EQ(folders.TemporaryCachePath(), folder / "cache" / "app");

    // A relative value is not a valid XDG home and falls back to $HOME.
    ::setenv("XDG_DATA_HOME", "relative/share", 1);
    ::setenv("HOME", folder.Path().c_str(), 1);
    // A second object is needed, as the first one fixed its paths when it was constructed.
    DeviceFolders fallback(std::nullopt, "app");
    EXPECT_EQ(fallback.PersistentDataPath(), folder / ".local/share" / "app");
    restore("XDG_DATA_HOME", oldData ? savedData.c_str() : nullptr);
    restore("XDG_CACHE_HOME", oldCache ? savedCache.c_str() : nullptr);
    restore("HOME", oldHome ? savedHome.c_str() : nullptr);
}
