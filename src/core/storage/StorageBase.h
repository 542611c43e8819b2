#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/device/DeviceFolders.h"

namespace Orvane::StorageSystem {

// One file-backed document: "<name>" written through "<name>.temp", the previous version
// kept as "<name>.b". A file neither copy can be read from is kept aside under a quarantine
// name that no save ever touches.
class StorageBase {
public:
    static constexpr std::string_view LogChannel = "StorageBase";

    explicit StorageBase(const Platform::DeviceFolders& folders);
    virtual ~StorageBase() = default;
    StorageBase(const StorageBase&) = delete;
    StorageBase& operator=(const StorageBase&) = delete;

    virtual std::string FileName() const = 0;
    // Writes the whole document now; failures are logged and the previous file stays.
    virtual void Save();
    // Deletes the file and its backup; this instance writes nothing afterwards.
    virtual void DeleteData();
    virtual bool UseGzip() const { return true; }

    std::filesystem::path SavePath() const;
    std::filesystem::path BackupPath() const;
    std::filesystem::path TempPath() const;

protected:
    virtual void CreateEmptyData() = 0;
    // False with the reason when the text is not a document of this storage.
    virtual bool ApplyLoadedData(std::string_view data, std::string& error) = 0;
    virtual std::string GetSaveData() = 0;

    void Load();
    bool TryLoadingFrom(const std::filesystem::path& path);
    std::string LoadFromPath(const std::filesystem::path& path);
    void Save(std::string data);

    bool _dataDeleted = false;

private:
    enum class LoadOutcome { Loaded, Missing, Empty, Unreadable };
    LoadOutcome LoadFrom(const std::filesystem::path& path);
    void Quarantine(const std::filesystem::path& path);

    std::filesystem::path _folder;
};

} // namespace Orvane::StorageSystem
