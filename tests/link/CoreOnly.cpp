// Built against app_core alone: the lowest app module must link and work without any folder
// above it. Looks up a built-in text through the localization manager.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/device/DeviceFolders.h"
#include "platform/device/PreferenceStore.h"
#include "platform/runtime/Loop.h"
#include "src/core/localization/LocalizationManager.h"
#include "src/core/storage/AppFilesUtility.h"
#include "src/core/storage/AppPreferences.h"

// Sets up the localization manager over a temporary folder, steps it two frames and turns one key
// lookup into the exit code, 0 for success and 1 for failure.
int main()
{
    std::error_code error;
    // The process id keeps simultaneous runs out of each other's folder.
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("quillora-core-only-" + std::to_string(::getpid()));
    int status = 1;
    {
        // This inner scope destroys the objects, loop last, before their data folder is deleted
        // below.
        Platform::Loop loop{Platform::ClockMode::Manual};
        Platform::DeviceFolders folders(data);
        Platform::PreferenceStore store(data / "preferences.json");
        Orvane::StorageSystem::AppPreferences preferences(store);
        Orvane::StorageSystem::AppFilesUtility appFiles(folders);
        Orvane::Localization::LocalizationManager localization(preferences, appFiles,
                                                               Platform::SystemLanguage::English);
        localization.Initialize();
        loop.RunFrames(2);
        const std::string text = localization.GetStringByKey("ok_btn");
        // The key echoed in brackets counts as a miss, just like an empty text.
        if (!text.empty() && text != "[ok_btn]" && localization.IsRemoteSynchronized()) {
            std::printf("core only: \"%s\"\n", text.c_str());
            status = 0;
        } else {
            std::fprintf(stderr, "core only: lookup gave \"%s\"\n", text.c_str());
        }
    }
    // With the error argument, a failed delete raises no filesystem_error and leaves the exit code
    // unchanged.
    std::filesystem::remove_all(data, error);
    return status;
}
