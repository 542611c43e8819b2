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
#include "src/backend/client/IGameClient.h"
#include "src/core/localization/LocalizationManager.h"
#include "src/core/logging/Vessik.h"
#include "src/core/storage/AppFilesUtility.h"
#include "src/core/storage/AppPreferences.h"

namespace Orvane::Localization::Testing {

using Orvane::Testing::ErrorLines;

// A content client that answers every call with a fixed status and body.
class FakeGameClient : public Protocol::IGameClient {
public:
    int status = 200;
    std::string body;
    std::vector<std::string> urls;
    // Set: calls stay pending until the task is completed from the test.
    std::optional<Platform::TaskCompletionSource<Protocol::NetworkResponse>> pending;

    Platform::Event<>& OnReloadFailedRequests() override { return _reload; }
    Platform::Task<Protocol::NetworkResponse> SendRequest(Network::HttpMethod, std::string url,
                                                          Protocol::RequestHeaders, bool, Platform::CancellationToken,
                                                          std::optional<std::string>,
                                                          std::optional<std::string>) override
    {
        urls.push_back(std::move(url));
        if (pending)
            return pending->GetTask();
        return Platform::Task<Protocol::NetworkResponse>::FromResult(Protocol::NetworkResponse{status, body});
    }

protected:
    Utils::GenericListeners& GlobalRequestListeners() override { return _requestListeners; }
    Utils::GenericListeners& GlobalResponseListeners() override { return _responseListeners; }

private:
    Platform::Event<> _reload;
    Utils::GenericListeners _requestListeners;
    Utils::GenericListeners _responseListeners;
};

// A data folder, preferences and a resources folder of its own holding the given built-in texts.
class LocalizationHarness {
public:
    explicit LocalizationHarness(const std::optional<std::string>& builtInTexts)
        : folders(_data.Path() / "data"), store(_data.Path() / "prefs.json"), preferences(store), appFiles(folders)
    {
        std::filesystem::create_directories(_data.Path() / "resources" / "Localization");
        if (builtInTexts)
            WriteFile(_data.Path() / "resources" / "Localization" / "localization.json", *builtInTexts);
        Platform::Resources::SetRoot(_data.Path() / "resources");
    }
    ~LocalizationHarness() { Platform::Resources::ResetRoot(); }

    void SaveRemoteCopy(const std::string& text)
    {
        const auto path = appFiles.GetAppDataPathForFile("localization.json");
        std::filesystem::create_directories(path.parent_path());
        WriteFile(path, text);
    }
    std::optional<std::string> ReadRemoteCopy() const
    {
        std::ifstream in(appFiles.GetAppDataPathForFile("localization.json"), std::ios::binary);
        if (!in)
            return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::unique_ptr<LocalizationManager> MakeManager(Platform::SystemLanguage system,
                                                     Protocol::IGameClient* client = nullptr)
    {
        return std::make_unique<LocalizationManager>(preferences, appFiles, system, client);
    }

    static void WriteFile(const std::filesystem::path& path, const std::string& text)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }

private:
    Platform::Testing::TempFolder _data;

public:
    Platform::DeviceFolders folders;
    Platform::PreferenceStore store;
    StorageSystem::AppPreferences preferences;
    StorageSystem::AppFilesUtility appFiles;
};

} // namespace Orvane::Localization::Testing
