#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/device/DeviceFolders.h"

namespace Orvane::StorageSystem {

// One file-backed document: "<name>" written through "<name>.temp", the previous version
// kept as "<name>.b". A file neither copy can be read from is kept aside under a quarantine
// name that no save ever touches.
//
// A save takes a snapshot of the document on the main thread; compression, writing and the
// renames run on a writer thread shared by every instance of the same file, in save order.
// A save asked for while another is written coalesces with any later one into one write.
// Destroying the storage waits for the last save.
class StorageBase {
public:
    static constexpr std::string_view LogChannel = "StorageBase";

    explicit StorageBase(const Platform::DeviceFolders& folders);
    virtual ~StorageBase();
    StorageBase(const StorageBase&) = delete;
    StorageBase& operator=(const StorageBase&) = delete;

    virtual std::string FileName() const = 0;
    // Has the whole document written; failures are logged and the previous file stays.
    virtual void Save();
    // Deletes the file and its backup once the saves asked for before are done; this
    // instance writes nothing afterwards.
    virtual void DeleteData();
    virtual bool UseGzip() const { return true; }

    // Returns once every save asked for so far is written: true when the file holds the last
    // of them, false when it failed (logged; the previous file stays, the next save tries again).
    [[nodiscard]] bool WaitForSaves();

    std::filesystem::path SavePath() const;
    std::filesystem::path BackupPath() const;
    std::filesystem::path TempPath() const;

protected:
    // Writes the document's text into `text`, which is empty and keeps its capacity from
    // earlier saves; called on the writer thread, so it may only read what the snapshot owns.
    using SaveSnapshot = std::function<void(std::string& text)>;

    virtual void CreateEmptyData() = 0;
    // False with the reason when the text is not a document of this storage.
    virtual bool ApplyLoadedData(std::string_view data, std::string& error) = 0;
    virtual std::string GetSaveData() = 0;
    // The document as it stands now. By default the text of GetSaveData(); a storage whose
    // text is costly to build hands over what the writer thread needs to build it.
    virtual SaveSnapshot TakeSaveSnapshot();

    void Load();
    bool TryLoadingFrom(const std::filesystem::path& path);
    std::string LoadFromPath(const std::filesystem::path& path);
    void Save(std::string data);

    bool _dataDeleted = false;

private:
    enum class LoadOutcome { Loaded, Missing, Empty, Unreadable };
    LoadOutcome LoadFrom(const std::filesystem::path& path);
    void Quarantine(const std::filesystem::path& path);
    void Write(SaveSnapshot snapshot);
    struct FileWriter;
    FileWriter& Writer();

    std::filesystem::path _folder;
    std::shared_ptr<FileWriter> _writer;
    // The last save could not even take its snapshot, so nothing of it reached the writer.
    bool _snapshotFailed = false;
};

} // namespace Orvane::StorageSystem
