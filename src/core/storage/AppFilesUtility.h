#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/device/DeviceFolders.h"
#include "src/core/json/JsonMapper.h"

namespace Orvane::StorageSystem {

// Whole JSON files under "AppData" in the persistent data folder. Failures are logged and
// reported as false (reads) or swallowed (writes); nothing throws.
class AppFilesUtility {
public:
    static constexpr std::string_view LogChannel = "AppFilesUtility";

    explicit AppFilesUtility(const Platform::DeviceFolders& folders);

    const std::filesystem::path& AppDataPath() const { return _appDataPath; }
    std::filesystem::path GetAppDataPathForFile(std::string_view fileNameWithExtention) const;

    template <typename T>
    bool TryReadDataFromFileWithName(std::string_view fileNameWithExtention, T& data) const
    {
        data = T{};
        const auto text = ReadText(GetAppDataPathForFile(fileNameWithExtention));
        if (!text)
            return false;
        std::string error;
        T parsed{};
        if (!Json::JsonMapper::TryFromJson(*text, parsed, &error)) {
            LogDeserializeFailure(error);
            return false;
        }
        data = std::move(parsed);
        return true;
    }

    template <typename T>
    void TrySaveDataToAppDataFileWithName(const T& dataToSave, std::string_view fileNameWithExtention) const
    {
        WriteText(GetAppDataPathForFile(fileNameWithExtention), Json::JsonMapper::ToJson(dataToSave));
    }

private:
    // The file's text when it holds a value; nothing (logged unless the file is missing).
    static std::optional<std::string> ReadText(const std::filesystem::path& path);
    static void WriteText(const std::filesystem::path& path, std::string json);
    static void LogDeserializeFailure(const std::string& error);

    std::filesystem::path _appDataPath;
};

} // namespace Orvane::StorageSystem
