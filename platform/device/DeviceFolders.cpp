/*
 * Picks the paths of the two folders once, at construction, and creates each directory when its
 * getter first asks Ensure for it.
 */
#include "platform/device/DeviceFolders.h"

#include <cstdlib>

namespace Platform {

namespace {

// An unset, empty or relative variable falls through to $HOME, and a missing $HOME to the system's
// temporary directory, so ".cache" might end up as "/tmp/.cache".
std::filesystem::path XdgHome(const char* variable, const char* fallbackBelowHome)
{
    // XDG says relative values are invalid and must be ignored.
    if (const char* value = std::getenv(variable); value && *value && value[0] == '/')
        return value;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / fallbackBelowHome;
    return std::filesystem::temp_directory_path() / fallbackBelowHome;
}

} // namespace

DeviceFolders::DeviceFolders(std::optional<std::filesystem::path> dataDir, std::string appFolderName)
{
    // An empty path counts as no data dir.
    if (dataDir && !dataDir->empty()) {
        // Made absolute now, so a later change of the working directory does not move the folders.
        const std::filesystem::path root = std::filesystem::absolute(*dataDir);
        _persistent.path = root / "data";
        _cache.path = root / "cache";
    } else {
        _persistent.path = XdgHome("XDG_DATA_HOME", ".local/share") / appFolderName;
        _cache.path = XdgHome("XDG_CACHE_HOME", ".cache") / appFolderName;
    }
}

// The reference points into the folder object and lives as long as it does.
const std::filesystem::path& DeviceFolders::Ensure(const Folder& folder)
{
    // A failed creation throws out of call_once, so the next call tries again.
    std::call_once(folder.created, [&folder] { std::filesystem::create_directories(folder.path); });
    return folder.path;
}

const std::filesystem::path& DeviceFolders::PersistentDataPath() const
{
    return Ensure(_persistent);
}

const std::filesystem::path& DeviceFolders::TemporaryCachePath() const
{
    return Ensure(_cache);
}

} // namespace Platform
