// Storage file save/load against libdeflate and zlib alone on the same bytes, a durable save
// against compressing and writing the same bytes by hand, the main thread's share of a save, a
// preference write, and a page of titles read through the mapping layer against a plain
// nlohmann DOM parse.
#include <benchmark/benchmark.h>

#include <libdeflate.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/device/DeviceFolders.h"
#include "platform/device/PreferenceStore.h"
#include "platform/device/TempFolder_testsupport.h"
#include "platform/runtime/Loop.h"
#include "src/core/json/JsonMapper.h"
#include "src/core/storage/AppPreferences.h"
#include "src/core/storage/Gzip.h"
#include "src/core/storage/LocalStorage.h"
#include "src/core/storage/UserProgressStorageData.h"

namespace {

using namespace Orvane;
using namespace Orvane::StorageSystem;

// Same layout as the storage file, so the serialised text can be taken without writing.
class ProbeStorage final : public MultipleItemsStorageBase {
public:
    explicit ProbeStorage(const Platform::DeviceFolders& folders) : MultipleItemsStorageBase(folders) { Load(); }
    std::string FileName() const override { return "local"; }
    std::string Text() { return GetSaveData(); }
    using StorageBase::SaveSnapshot;
    SaveSnapshot Snapshot() { return TakeSaveSnapshot(); }
};

// What the writer thread makes of a snapshot, into buffers kept between saves.
struct SnapshotText {
    std::string text;
    void Take(const ProbeStorage::SaveSnapshot& snapshot)
    {
        text.clear();
        snapshot(text);
    }
};

std::chrono::duration<double> ThreadCpuTime()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

void Require(bool written, benchmark::State& state)
{
    if (!written)
        state.SkipWithError("a save failed");
}

void Fill(IStorage& storage, int records)
{
    for (int i = 0; i < records; ++i) {
        auto data = storage.GetOrNew<UserProgressStorageData>(".user_" + std::to_string(i));
        data->episodeStartedAccumulated = std::set<int>{i, i + 1, i + 2, 1000 + i};
        data->episodeCompletedAccumulated = std::set<int>{i, i + 1};
    }
}

struct Fixture {
    Platform::Testing::TempFolder temp;
    Platform::DeviceFolders folders{temp.Path()};
};

// A change that keeps the record's size: alternately adds and removes one episode.
void Toggle(std::optional<std::set<int>>& episodes, int round)
{
    if (round % 2 == 1)
        episodes->insert(100000);
    else
        episodes->erase(100000);
}

// The record a user action changes between two saves.
void Touch(IStorage& storage, int round)
{
    Toggle(storage.GetOrNew<UserProgressStorageData>(".user_7")->episodeStartedAccumulated, round);
}

// Records in the file that this run never asked for (other accounts, older series): the
// storage keeps their text and hands them out on demand only.
void Preload(const Platform::DeviceFolders& folders, int records)
{
    LocalStorage storage(folders);
    Fill(storage, records);
    storage.Save();
}

// A whole save as the user waits for it: snapshot, serialise, gzip, base64, write, flush,
// rename, folder flush.
void BM_StorageSave(benchmark::State& state)
{
    Fixture fixture;
    LocalStorage storage(fixture.folders);
    Fill(storage, static_cast<int>(state.range(0)));
    storage.Save();
    Require(storage.WaitForSaves(), state);
    int round = 0;
    for (auto _ : state) {
        Touch(storage, ++round);
        storage.Save();
        Require(storage.WaitForSaves(), state);
    }
    state.SetLabel("one record changed; to disk with flushes");
}
BENCHMARK(BM_StorageSave)->Arg(1000)->Arg(10000)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of a durable save of the same document: its JSON through libdeflate at level 1
// (compressor made once), written to a temp file, flushed, renamed over the file and, when
// asked, the folder flushed too (what makes the rename itself survive a power cut, which the
// storage does). No base64, no backup link.
class DurableFileBaseline {
public:
    DurableFileBaseline(const std::filesystem::path& folder, std::string text)
        : _folder(folder), _file(folder / "baseline"), _temp(folder / "baseline.temp"), _text(std::move(text)),
          _compressor(libdeflate_alloc_compressor(1)), _out(libdeflate_gzip_compress_bound(_compressor, _text.size()))
    {
    }
    ~DurableFileBaseline() { libdeflate_free_compressor(_compressor); }
    DurableFileBaseline(const DurableFileBaseline&) = delete;
    DurableFileBaseline& operator=(const DurableFileBaseline&) = delete;

    void Write(bool syncFolder)
    {
        const std::size_t size =
            libdeflate_gzip_compress(_compressor, _text.data(), _text.size(), _out.data(), _out.size());
        const int fd = ::open(_temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        Check(fd >= 0, "open");
        Check(::write(fd, _out.data(), size) == static_cast<ssize_t>(size), "write");
        Check(::fsync(fd) == 0, "fsync");
        Check(::close(fd) == 0, "close");
        Check(::rename(_temp.c_str(), _file.c_str()) == 0, "rename");
        if (syncFolder) {
            const int dir = ::open(_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            Check(dir >= 0 && ::fsync(dir) == 0 && ::close(dir) == 0, "folder fsync");
        }
    }

private:
    static void Check(bool ok, const char* what)
    {
        if (!ok) {
            std::perror(what);
            std::abort();
        }
    }

    std::filesystem::path _folder;
    std::filesystem::path _file;
    std::filesystem::path _temp;
    std::string _text;
    libdeflate_compressor* _compressor;
    std::vector<char> _out;
};

double Milliseconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// A durable save (one record changed; waited for until it is on disk) and the floor above on
// the same bytes in the same folder, taken in turns so that both meet the same disk. The time
// is the save's; the counters give the floor without and with the folder flush, and the
// ratios. Argument: records.
void BM_StorageSaveAgainstDurableFile(benchmark::State& state)
{
    Fixture fixture;
    const int records = static_cast<int>(state.range(0));
    LocalStorage storage(fixture.folders);
    Fill(storage, records);
    storage.Save();
    Require(storage.WaitForSaves(), state);
    std::string text;
    {
        ProbeStorage probe(fixture.folders);
        Fill(probe, records);
        text = probe.Text();
    }
    DurableFileBaseline baseline(fixture.folders.PersistentDataPath(), std::move(text));
    double saveMs = 0;
    double floorMs = 0;
    double floorWithFolderMs = 0;
    int round = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Touch(storage, ++round);
        storage.Save();
        Require(storage.WaitForSaves(), state);
        const auto saved = std::chrono::steady_clock::now();
        baseline.Write(false);
        const auto floor = std::chrono::steady_clock::now();
        baseline.Write(true);
        const auto floorWithFolder = std::chrono::steady_clock::now();
        saveMs += Milliseconds(saved - start);
        floorMs += Milliseconds(floor - saved);
        floorWithFolderMs += Milliseconds(floorWithFolder - floor);
        state.SetIterationTime(std::chrono::duration<double>(saved - start).count());
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["floor_ms"] = floorMs / n;
    state.counters["floor_folder_ms"] = floorWithFolderMs / n;
    state.counters["ratio"] = saveMs / floorMs;
    state.counters["ratio_folder"] = saveMs / floorWithFolderMs;
}
BENCHMARK(BM_StorageSaveAgainstDurableFile)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(60)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The same work without the disk: what a save costs beyond compressing its bytes. Arguments:
// records in the file, records handed out in this run.
void BM_StorageSaveInMemory(benchmark::State& state)
{
    Fixture fixture;
    const int live = static_cast<int>(state.range(1));
    Preload(fixture.folders, static_cast<int>(state.range(0)));
    ProbeStorage storage(fixture.folders);
    Fill(storage, live);
    SnapshotText document;
    document.Take(storage.Snapshot());
    GzipEncoder encoder(Gzip::FastestLevel);
    std::string content;
    int round = 0;
    for (auto _ : state) {
        Touch(storage, ++round);
        document.Take(storage.Snapshot());
        encoder.CompressBase64(document.text, content);
        const auto count = std::to_string(content.size());
        content.push_back(';');
        content.append(count);
        benchmark::DoNotOptimize(content.data());
    }
    state.SetLabel(std::to_string(live) + " live, one changed: snapshot + text + gzip + base64");
}
BENCHMARK(BM_StorageSaveInMemory)
    ->Args({1000, 1000})
    ->Args({10000, 20})
    ->Args({10000, 10000})
    ->Unit(benchmark::kMillisecond);

// What Save() costs the frame: the snapshot; the writer thread's work is waited for outside
// the measurement. Arguments: records in the file, records handed out in this run (live),
// and whether every live record changed since the last save (else one did).
void BM_StorageSaveMainThread(benchmark::State& state)
{
    Fixture fixture;
    const int records = static_cast<int>(state.range(0));
    const int live = static_cast<int>(state.range(1));
    const bool allChanged = state.range(2) != 0;
    Preload(fixture.folders, records);
    LocalStorage storage(fixture.folders);
    std::vector<UserProgressStorageData*> handedOut;
    for (int i = 0; i < live; ++i)
        handedOut.push_back(storage.GetOrNew<UserProgressStorageData>(".user_" + std::to_string(i)).Record());
    storage.Save();
    Require(storage.WaitForSaves(), state);
    int round = 0;
    std::chrono::duration<double> cpu{0};
    for (auto _ : state) {
        state.PauseTiming();
        Require(storage.WaitForSaves(), state);
        ++round;
        if (allChanged) {
            for (auto* record : handedOut)
                Toggle(record->episodeCompletedAccumulated, round);
        } else {
            Toggle(handedOut[7]->episodeCompletedAccumulated, round);
        }
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const auto cpuStart = ThreadCpuTime();
        storage.Save();
        cpu += ThreadCpuTime() - cpuStart;
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    Require(storage.WaitForSaves(), state);
    state.counters["thread_cpu_us"] = cpu.count() * 1e6 / static_cast<double>(state.iterations());
    state.SetLabel(std::to_string(live) + " live, " + (allChanged ? "all" : "one") + " changed");
}
BENCHMARK(BM_StorageSaveMainThread)
    ->Args({1000, 1000, 0})
    ->Args({10000, 20, 0})
    ->Args({10000, 10000, 0})
    ->Args({10000, 10000, 1})
    // The timed part is small next to the write waited for between iterations; the time is
    // the wall time of Save() alone.
    ->Iterations(100)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// A preference write on the main thread, with the loop that takes the file write to the
// frame's end and the writer thread.
void BM_PreferenceSet(benchmark::State& state)
{
    Fixture fixture;
    Platform::Loop loop(Platform::ClockMode::Manual);
    Platform::PreferenceStore store(fixture.folders.PersistentDataPath() / "preferences.json");
    AppPreferences preferences(store);
    for (int i = 0; i < 60; ++i)
        preferences.SetString("setting." + std::to_string(i), "value " + std::to_string(i));
    int value = 0;
    for (auto _ : state) {
        preferences.SetInt("AppLaunchCount", ++value);
        if (value % 8 == 0) {
            state.PauseTiming();
            loop.RunFrame();
            state.ResumeTiming();
        }
    }
    Require(store.WaitForWrites(), state);
}
BENCHMARK(BM_PreferenceSet)->Unit(benchmark::kMicrosecond);

void BM_StorageLoad(benchmark::State& state)
{
    Fixture fixture;
    {
        LocalStorage storage(fixture.folders);
        Fill(storage, static_cast<int>(state.range(0)));
        storage.Save();
    }
    for (auto _ : state) {
        LocalStorage storage(fixture.folders);
        auto record = storage.GetOrNew<UserProgressStorageData>(".user_7");
        benchmark::DoNotOptimize(record.Record());
    }
}
BENCHMARK(BM_StorageLoad)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

std::string StorageText(int records)
{
    Fixture fixture;
    ProbeStorage storage(fixture.folders);
    Fill(storage, records);
    return storage.Text();
}

// zlib alone on the storage file's JSON, at the level the storage uses (first argument) and at
// zlib's default level.
void BM_ZlibCompressSameBytes(benchmark::State& state)
{
    const std::string text = StorageText(static_cast<int>(state.range(0)));
    const int level = static_cast<int>(state.range(1));
    std::vector<Bytef> out(compressBound(static_cast<uLong>(text.size())));
    for (auto _ : state) {
        uLongf size = static_cast<uLongf>(out.size());
        compress2(out.data(), &size, reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()),
                  level);
        benchmark::DoNotOptimize(size);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ZlibCompressSameBytes)
    ->Args({1000, Gzip::FastestLevel})
    ->Args({10000, Gzip::FastestLevel})
    ->Args({1000, Z_DEFAULT_COMPRESSION})
    ->Args({10000, Z_DEFAULT_COMPRESSION})
    ->Unit(benchmark::kMillisecond);

// libdeflate alone at level 1 on the storage file's JSON: the floor of a save.
void BM_LibdeflateLevel1SameBytes(benchmark::State& state)
{
    const std::string text = StorageText(static_cast<int>(state.range(0)));
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(1);
    std::vector<char> out(libdeflate_gzip_compress_bound(compressor, text.size()));
    for (auto _ : state) {
        const std::size_t size = libdeflate_gzip_compress(compressor, text.data(), text.size(), out.data(), out.size());
        benchmark::DoNotOptimize(size);
    }
    libdeflate_free_compressor(compressor);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LibdeflateLevel1SameBytes)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ZlibUncompressSameBytes(benchmark::State& state)
{
    const std::string text = StorageText(static_cast<int>(state.range(0)));
    std::vector<Bytef> packed(compressBound(static_cast<uLong>(text.size())));
    uLongf packedSize = static_cast<uLongf>(packed.size());
    compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()),
              Gzip::FastestLevel);
    std::vector<Bytef> out(text.size());
    for (auto _ : state) {
        uLongf size = static_cast<uLongf>(out.size());
        uncompress(out.data(), &size, packed.data(), packedSize);
        benchmark::DoNotOptimize(size);
    }
}
BENCHMARK(BM_ZlibUncompressSameBytes)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

struct Media {
    std::string uuid;
    std::string collection;
    std::string url;
    std::map<std::string, std::string> urls;
    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&Media::uuid, "uuid"), Json::Field(&Media::collection, "collection"),
                            Json::Field(&Media::url, "url"), Json::Field(&Media::urls, "urls"));
    }
};

struct Tag {
    int id = 0;
    std::string name;
    std::string slug;
    std::optional<int> order;
    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&Tag::id, "id"), Json::Field(&Tag::name, "name"),
                            Json::Field(&Tag::slug, "slug"), Json::Field(&Tag::order, "order"));
    }
};

struct Title {
    int id = 0;
    std::string semanticId;
    std::string slug;
    std::string type;
    std::string title;
    std::string description;
    bool isCompleted = false;
    std::optional<int> releasedAt;
    std::vector<Tag> tags;
    std::vector<Media> media;
    int episodesCount = 0;
    int likesCount = 0;
    int viewsCount = 0;
    std::vector<std::string> labels;
    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&Title::id, "id"), Json::Field(&Title::semanticId, "semantic_id"),
                            Json::Field(&Title::slug, "slug"), Json::Field(&Title::type, "type"),
                            Json::Field(&Title::title, "title"), Json::Field(&Title::description, "description"),
                            Json::Field(&Title::isCompleted, "is_completed"),
                            Json::Field(&Title::releasedAt, "released_at"), Json::Field(&Title::tags, "tags"),
                            Json::Field(&Title::media, "media"), Json::Field(&Title::episodesCount, "episodes_count"),
                            Json::Field(&Title::likesCount, "likes_count"),
                            Json::Field(&Title::viewsCount, "views_count"), Json::Field(&Title::labels, "labels"));
    }
};

struct Page {
    std::vector<Title> data;
    static constexpr auto JsonFields() { return Json::Fields(Json::Field(&Page::data, "data")); }
};

std::string PageText()
{
    nlohmann::json titles = nlohmann::json::array();
    for (int i = 0; i < 20; ++i) {
        nlohmann::json tags = nlohmann::json::array();
        for (int t = 0; t < 3; ++t)
            tags.push_back({{"id", t},
                            {"name", "Genre " + std::to_string(t)},
                            {"slug", "genre-" + std::to_string(t)},
                            {"order", t},
                            {"color", "#aabbcc"}});
        nlohmann::json media = nlohmann::json::array();
        for (const char* collection : {"cover_vertical", "cover_horizontal"})
            media.push_back({{"uuid", "0b7c5a4e-1d2f-4c3b-9a8e-" + std::to_string(100000000000 + i)},
                             {"collection", collection},
                             {"url", "https://cdn.example.invalid/covers/" + std::to_string(i) + ".webp"},
                             {"urls",
                              {{"S", "https://cdn.example.invalid/covers/" + std::to_string(i) + "_S.webp"},
                               {"M", "https://cdn.example.invalid/covers/" + std::to_string(i) + "_M.webp"}}}});
        titles.push_back({{"id", i},
                          {"semantic_id", "title-" + std::to_string(i)},
                          {"story_group_id", "story-" + std::to_string(i)},
                          {"slug", "the-title-" + std::to_string(i)},
                          {"type", "comic"},
                          {"title", "The Title Number " + std::to_string(i)},
                          {"description", std::string(300, 'd') + " \"quoted\" \\u00e9"},
                          {"is_completed", i % 2 == 0},
                          {"released_at", 1700000000 + i},
                          {"tags", tags},
                          {"media", media},
                          {"episodes_count", 40},
                          {"likes_count", 1234},
                          {"favorites_count", 99},
                          {"views_count", 1000000},
                          {"labels", {"new", "hot"}},
                          {"locales", {"en", "es"}}});
    }
    return nlohmann::json({{"data", titles}, {"links", {{"next", nullptr}}}, {"meta", {{"current_page", 1}}}}).dump();
}

void BM_PageOfTitlesMappingLayer(benchmark::State& state)
{
    const std::string text = PageText();
    for (auto _ : state) {
        auto page = Json::JsonMapper::FromJson<Page>(text);
        benchmark::DoNotOptimize(page.data.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PageOfTitlesMappingLayer)->Unit(benchmark::kMicrosecond);

void BM_PageOfTitlesNlohmannDom(benchmark::State& state)
{
    const std::string text = PageText();
    for (auto _ : state) {
        auto document = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PageOfTitlesNlohmannDom)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {
void BM_StorageSerialiseOnly(benchmark::State& state)
{
    Fixture fixture;
    ProbeStorage storage(fixture.folders);
    Fill(storage, static_cast<int>(state.range(0)));
    std::size_t size = 0;
    for (auto _ : state) {
        auto text = storage.Text();
        size = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["json_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_StorageSerialiseOnly)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
}
namespace {

// The main thread's share of a save as in BM_StorageSaveMainThread, on a thread that did not
// just sleep through the write: the writer's work runs on it too, outside the timing, so the
// records stay as warm as a busy main thread keeps them. Arguments as there.
void BM_StorageSaveSnapshotWarm(benchmark::State& state)
{
    Fixture fixture;
    const int live = static_cast<int>(state.range(1));
    Preload(fixture.folders, static_cast<int>(state.range(0)));
    ProbeStorage storage(fixture.folders);
    std::vector<UserProgressStorageData*> handedOut;
    for (int i = 0; i < live; ++i)
        handedOut.push_back(storage.GetOrNew<UserProgressStorageData>(".user_" + std::to_string(i)).Record());
    SnapshotText text;
    text.Take(storage.Snapshot());
    int round = 0;
    std::chrono::duration<double> cpu{0};
    for (auto _ : state) {
        ++round;
        if (state.range(2) != 0) {
            for (auto* record : handedOut)
                Toggle(record->episodeCompletedAccumulated, round);
        } else {
            Toggle(handedOut[7]->episodeCompletedAccumulated, round);
        }
        const auto start = std::chrono::steady_clock::now();
        const auto cpuStart = ThreadCpuTime();
        auto snapshot = storage.Snapshot();
        cpu += ThreadCpuTime() - cpuStart;
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        text.Take(snapshot);
    }
    state.counters["thread_cpu_us"] = cpu.count() * 1e6 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StorageSaveSnapshotWarm)
    ->Args({10000, 20, 0})
    ->Args({10000, 10000, 0})
    ->Args({10000, 10000, 1})
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
