/*
 * Sets up what a LocalizationManager needs in a test: temporary folders, preferences, a resources
 * root and a remote source that the test answers by hand. LocalizationHarness prepares the files
 * and makes the manager, while FakeRemoteSource records each request and leaves its task open. A
 * test typically starts the manager's update, then calls Announce and Serve to move it on step by
 * step. The resources root and the registered manager are global, so two harnesses alive at once
 * would disturb each other.
 */
#pragma once

#include "src/core/logging/ErrorLines_testsupport.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/device/DeviceFolders.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/PreferenceStore.h"
#include "platform/device/TempFolder_testsupport.h"
#include "platform/runtime/TaskCompletionSource.h"
#include "platform/scene/Resources.h"
#include "src/core/localization/IRemoteLocalizationSource.h"
#include "src/core/localization/LocalizationExtension.h"
#include "src/core/localization/LocalizationManager.h"
#include "src/core/logging/Vessik.h"
#include "src/core/storage/AppFilesUtility.h"
#include "src/core/storage/AppPreferences.h"

namespace Orvane::Localization::Testing {

using Orvane::Testing::ErrorLines;

// The remote texts as the test announces and serves them. Each call is held until the test
// answers it; a cancelled token ends a held call as cancelled, as the real client does.
class FakeRemoteSource : public IRemoteLocalizationSource {
public:
    // One held request: the source that completes its task, and the registration that ties the
    // task to the caller's token.
    template <class T>
    struct Call {
        Platform::TaskCompletionSource<T> source;
        Platform::CancellationRegistration registration;
    };

    // Off: held calls stay held after their token is cancelled, as a careless source would.
    bool honourCancellation = true;
    std::vector<std::int64_t> askedTimestamps;
    std::vector<std::string> loadedUrls;
    std::vector<Call<std::optional<Announcement>>> announcements;
    std::vector<Call<TextResult>> loads;

    Platform::Task<std::optional<Announcement>> GetAnnouncementAsync(std::int64_t timestamp,
                                                                     Platform::CancellationToken token) override
    {
        askedTimestamps.push_back(timestamp);
        // Pushed to the back, which is where Announce looks, so an answer goes to the latest
        // request.
        return Hold(announcements, token, honourCancellation);
    }
    Platform::Task<TextResult> LoadTextAsync(std::string url, Platform::CancellationToken token) override
    {
        loadedUrls.push_back(std::move(url));
        return Hold(loads, token, honourCancellation);
    }

    // Needs an earlier GetAnnouncementAsync call, as there is otherwise no last element to answer.
    // Serve needs an earlier LoadTextAsync in the same way.
    void Announce(std::string url, std::string timestamp)
    {
        announcements.back().source.TrySetResult(Announcement{std::move(url), std::move(timestamp)});
    }
    void Serve(TextResult result) { loads.back().source.TrySetResult(std::move(result)); }

private:
    // Relies on copies of a source completing the same task: the test answers the one stored in
    // the list, while the returned task and the cancel callback come from a copy.
    template <class T>
    static Platform::Task<T> Hold(std::vector<Call<T>>& calls, Platform::CancellationToken token, bool honour)
    {
        calls.push_back({});
        Platform::TaskCompletionSource<T> source = calls.back().source;
        // The callback captures the source by value, because a reference into the vector would
        // dangle once a later call makes it grow.
        if (honour)
            calls.back().registration = token.Register([source]() mutable { source.TrySetCanceled(); });
        return source.GetTask();
    }
};

// A data folder, preferences and a resources folder of its own holding the given built-in texts.
class LocalizationHarness {
public:
    // Without built-in texts the folder is still made but stays empty, which lets a test run the
    // manager with its texts missing.
    explicit LocalizationHarness(const std::optional<std::string>& builtInTexts)
        : folders(_data.Path() / "data"), store(_data.Path() / "prefs.json"), preferences(store), appFiles(folders)
    {
        std::filesystem::create_directories(_data.Path() / "resources" / "Localization");
        if (builtInTexts)
            WriteFile(_data.Path() / "resources" / "Localization" / "localization.json", *builtInTexts);
        Platform::Resources::SetRoot(_data.Path() / "resources");
    }
    // Undoes the global settings, so the next test starts with no manager registered and the
    // default resources root.
    ~LocalizationHarness()
    {
        LocalizationExtension::SetLocalizationManager(nullptr);
        Platform::Resources::ResetRoot();
    }

    void SaveRemoteCopy(const std::string& text)
    {
        const auto path = appFiles.GetAppDataPathForFile("localization.json");
        // An ofstream creates no folders, so the parent has to exist before WriteFile runs.
        std::filesystem::create_directories(path.parent_path());
        WriteFile(path, text);
    }
    // Null when the file cannot be opened, which tells a copy that was never saved from an empty
    // one.
    std::optional<std::string> ReadRemoteCopy() const
    {
        std::ifstream in(appFiles.GetAppDataPathForFile("localization.json"), std::ios::binary);
        if (!in)
            return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Registered for LocalizationExtension, as the project phase registers the app's manager.
    std::unique_ptr<LocalizationManager> MakeManager(Platform::SystemLanguage system,
                                                     IRemoteLocalizationSource* source = nullptr)
    {
        // The manager keeps references to preferences and appFiles, so the test has to let go of
        // it before the harness is destroyed.
        auto manager = std::make_unique<LocalizationManager>(preferences, appFiles, system, source);
        LocalizationExtension::SetLocalizationManager(manager.get());
        return manager;
    }

    static void WriteFile(const std::filesystem::path& path, const std::string& text)
    {
        // Binary mode keeps line ends as given, so a text reads back byte for byte.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }

private:
    // Declared before the public members because they are built in this order and take their paths
    // from it; it is also destroyed after them.
    Platform::Testing::TempFolder _data;

public:
    Platform::DeviceFolders folders;
    Platform::PreferenceStore store;
    StorageSystem::AppPreferences preferences;
    StorageSystem::AppFilesUtility appFiles;
};

} // namespace Orvane::Localization::Testing
