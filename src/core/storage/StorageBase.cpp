#include "src/core/storage/StorageBase.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

#include "platform/device/AtomicFile.h"
#include "platform/device/BackgroundWriter.h"
#include "src/core/logging/Vessik.h"
#include "src/core/storage/Gzip.h"

namespace Orvane::StorageSystem {

namespace {

// Flushed before it takes the file's place, so that a save reported done survives a power cut.
void WriteFile(const std::filesystem::path& path, std::string_view content)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::system_error(errno, std::generic_category(), "Unable to create " + path.string());
    std::size_t written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            throw std::system_error(error, std::generic_category(), "Unable to write " + path.string());
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        throw std::system_error(error, std::generic_category(), "Unable to flush " + path.string());
    }
    if (::close(fd) != 0)
        throw std::system_error(errno, std::generic_category(), "Unable to close " + path.string());
}

struct SavePaths {
    std::filesystem::path save;
    std::filesystem::path temp;
    std::filesystem::path backup;
};

// Puts the new version in place and keeps the previous one as the backup. The previous
// version is linked as the backup before the new one is renamed over it, so the file name
// always holds a complete version, whenever the process dies.
void Rotate(const SavePaths& paths)
{
    if (!std::filesystem::exists(paths.save)) {
        std::filesystem::rename(paths.temp, paths.save);
        return;
    }
    std::filesystem::remove(paths.backup);
    std::error_code linkError;
    std::filesystem::create_hard_link(paths.save, paths.backup, linkError);
    if (!linkError) {
        std::filesystem::rename(paths.temp, paths.save);
        return;
    }
    // A file system without hard links: two renames, between which only the backup exists
    // (the load falls back to it).
    std::filesystem::rename(paths.save, paths.backup);
    try {
        std::filesystem::rename(paths.temp, paths.save);
    } catch (...) {
        std::error_code ec;
        std::filesystem::rename(paths.backup, paths.save, ec);
        throw;
    }
}

} // namespace

// The writer thread of one file with the buffers its saves reuse; only that thread touches
// the buffers.
struct StorageBase::FileWriter {
    explicit FileWriter(const std::filesystem::path& save) : paths{save, save.string() + ".temp", save.string() + ".b"}
    {
    }

    const SavePaths paths;
    std::string text;
    std::string content;
    // The fastest level keeps the writer quick; any gzip reader takes the stream.
    GzipEncoder encoder{Gzip::FastestLevel};
    // Last, so that its thread is joined before the buffers go.
    Platform::BackgroundWriter writer;

    bool WriteDocument(bool useGzip, const SaveSnapshot& snapshot);
};

bool StorageBase::FileWriter::WriteDocument(bool useGzip, const SaveSnapshot& snapshot)
{
    try {
        text.clear();
        snapshot(text);
        std::string_view data = text;
        if (useGzip) {
            encoder.CompressBase64(text, content);
            char count[24];
            const auto end = std::to_chars(count, count + sizeof count, content.size()).ptr;
            content.push_back(';');
            content.append(count, end);
            data = content;
        }
        std::filesystem::remove(paths.temp);
        WriteFile(paths.temp, data);
        Rotate(paths);
        Platform::SyncFolder(paths.save.parent_path());
        return true;
    } catch (const std::exception& exception) {
        Vessik::LogError(std::string("Storage: saving done with exception: ") + exception.what(),
                         StorageBase::LogChannel);
        return false;
    }
}

namespace {

// Every instance of one file shares its writer, so a storage built again (an app reload)
// reads only after the old instance's saves, and all saves of the file stay in order.
template <typename Writer>
std::shared_ptr<Writer> WriterForFile(const std::filesystem::path& path)
{
    static std::mutex mutex;
    static auto* writers = new std::map<std::string, std::weak_ptr<Writer>>();
    std::lock_guard lock(mutex);
    std::erase_if(*writers, [](const auto& entry) { return entry.second.expired(); });
    auto& slot = (*writers)[path.string()];
    auto writer = slot.lock();
    if (!writer) {
        writer = std::make_shared<Writer>(path);
        slot = writer;
    }
    return writer;
}

} // namespace

StorageBase::~StorageBase()
{
    if (_writer)
        (void)_writer->writer.Wait();
}

StorageBase::StorageBase(const Platform::DeviceFolders& folders)
{
    try {
        _folder = folders.PersistentDataPath();
    } catch (const std::exception& exception) {
        Vessik::LogError(std::string("Unable to open the persistent data folder: ") + exception.what(), LogChannel);
    }
}

std::filesystem::path StorageBase::SavePath() const
{
    return _folder / (UseGzip() ? FileName() : FileName() + ".json");
}

std::filesystem::path StorageBase::BackupPath() const
{
    return SavePath().string() + ".b";
}

std::filesystem::path StorageBase::TempPath() const
{
    return SavePath().string() + ".temp";
}

StorageBase::FileWriter& StorageBase::Writer()
{
    if (!_writer)
        _writer = WriterForFile<FileWriter>(SavePath());
    return *_writer;
}

bool StorageBase::WaitForSaves()
{
    return Writer().writer.Wait() && !_snapshotFailed;
}

void StorageBase::Load()
{
    // A failed save of an earlier instance left the previous file, which is what loads.
    (void)WaitForSaves();
    const auto savePath = SavePath();
    const auto backupPath = BackupPath();
    const LoadOutcome current = LoadFrom(savePath);
    if (current == LoadOutcome::Loaded)
        return;
    const LoadOutcome backup = LoadFrom(backupPath);
    if (current == LoadOutcome::Unreadable)
        Quarantine(savePath);
    if (backup == LoadOutcome::Loaded) {
        std::error_code ec;
        std::filesystem::remove(savePath, ec);
        std::filesystem::rename(backupPath, savePath, ec);
        if (ec)
            Vessik::LogError("Unable to restore the backup " + backupPath.string() + ": " + ec.message(), LogChannel);
        return;
    }
    if (backup == LoadOutcome::Unreadable)
        Quarantine(backupPath);
    CreateEmptyData();
}

bool StorageBase::TryLoadingFrom(const std::filesystem::path& path)
{
    return LoadFrom(path) == LoadOutcome::Loaded;
}

StorageBase::LoadOutcome StorageBase::LoadFrom(const std::filesystem::path& path)
{
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return LoadOutcome::Missing;
    std::string text;
    try {
        text = LoadFromPath(path);
    } catch (const std::exception& exception) {
        Vessik::LogError("Exception while loading from " + path.string() + "\n" + exception.what(), LogChannel);
        return LoadOutcome::Unreadable;
    }
    if (text.empty())
        return std::filesystem::file_size(path, ec) == 0 ? LoadOutcome::Empty : LoadOutcome::Unreadable;
    std::string error;
    if (!ApplyLoadedData(text, error)) {
        Vessik::LogError("Error applying data from " + path.string() + ":\n" + error, LogChannel);
        return LoadOutcome::Unreadable;
    }
    return LoadOutcome::Loaded;
}

std::string StorageBase::LoadFromPath(const std::filesystem::path& path)
{
    auto content = Platform::ReadWholeFile(path);
    if (!content)
        throw std::runtime_error("Unable to read " + path.string());
    std::string text = std::move(*content);
    if (!UseGzip())
        return text;
    if (const auto semicolon = text.find(';'); semicolon != std::string::npos) {
        const std::string_view countText = std::string_view(text).substr(semicolon + 1);
        long long count = -1;
        const auto result = std::from_chars(countText.data(), countText.data() + countText.size(), count);
        if (result.ec != std::errc() || result.ptr != countText.data() + countText.size())
            count = -1;
        text.resize(semicolon);
        if (count != static_cast<long long>(text.size()))
            Vessik::LogError("Save file size mismatch - " + path.string(), LogChannel);
    }
    return Gzip::DecompressBase64(text);
}

void StorageBase::Quarantine(const std::filesystem::path& path)
{
    std::error_code ec;
    if (!std::filesystem::exists(path, ec) || std::filesystem::file_size(path, ec) == 0)
        return;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::filesystem::path target = path.string() + ".quarantine";
        if (attempt > 0) {
            // Appended in two steps: g++ 12 sees a false overlap (-Wrestrict) in "." + string.
            target += ".";
            target += std::to_string(attempt);
        }
        if (std::filesystem::exists(target, ec))
            continue;
        // Never overwrites: an earlier quarantined file may hold the only copy of a purchase.
        if (std::filesystem::copy_file(path, target, std::filesystem::copy_options::none, ec)) {
            Vessik::LogError("Unreadable storage file " + path.string() + " kept as " + target.string(), LogChannel);
            return;
        }
        break;
    }
    Vessik::LogError("Unable to keep the unreadable storage file " + path.string() +
                         (ec ? ": " + ec.message() : std::string()),
                     LogChannel);
}

StorageBase::SaveSnapshot StorageBase::TakeSaveSnapshot()
{
    return [data = GetSaveData()](std::string& text) { text.append(data); };
}

void StorageBase::Save()
{
    if (_dataDeleted)
        return;
    SaveSnapshot snapshot;
    try {
        snapshot = TakeSaveSnapshot();
    } catch (const std::exception& exception) {
        Vessik::LogError(std::string("Storage: saving done with exception: ") + exception.what(), LogChannel);
        _snapshotFailed = true;
        return;
    }
    Write(std::move(snapshot));
}

void StorageBase::Save(std::string data)
{
    Write([data = std::move(data)](std::string& text) { text.append(data); });
}

void StorageBase::Write(SaveSnapshot snapshot)
{
    if (_dataDeleted)
        return;
    _snapshotFailed = false;
    FileWriter& file = Writer();
    // The file writer outlives the job: every instance holding it waits for its jobs first.
    file.writer.Post([&file, useGzip = UseGzip(), snapshot = std::move(snapshot)]() {
        return file.WriteDocument(useGzip, snapshot);
    });
}

void StorageBase::DeleteData()
{
    _dataDeleted = true;
    // A save still being written would bring the file back.
    (void)Writer().writer.Wait();
    _snapshotFailed = false;
    std::error_code ec;
    std::filesystem::remove(SavePath(), ec);
    std::filesystem::remove(BackupPath(), ec);
}

} // namespace Orvane::StorageSystem
