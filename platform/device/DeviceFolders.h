#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

namespace Platform {

// The app's two folders on the device: persistent data (preferences, save files, key store)
// and a temporary cache the system may wipe (HTTP response cache, decoded images).
// With a data dir both live inside it ("data" and "cache"); without one they follow the
// XDG base directories: $XDG_DATA_HOME/<app> and $XDG_CACHE_HOME/<app>.
// Each folder is created the first time it is asked for; both getters are thread-safe.
class DeviceFolders {
public:
    static constexpr const char* DefaultAppFolderName = "quillora";

    explicit DeviceFolders(std::optional<std::filesystem::path> dataDir = std::nullopt,
                           std::string appFolderName = DefaultAppFolderName);

    // Throws std::filesystem::filesystem_error when the folder cannot be created.
    const std::filesystem::path& PersistentDataPath() const;
    const std::filesystem::path& TemporaryCachePath() const;

private:
    struct Folder {
        std::filesystem::path path;
        mutable std::once_flag created;
    };
    static const std::filesystem::path& Ensure(const Folder& folder);

    Folder _persistent;
    Folder _cache;
};

} // namespace Platform
