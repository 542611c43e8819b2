/*
 * Drives the storage through real files in a temporary folder and checks both what its calls
 * return and what lands on disk. A typical test takes a record from GetOrNew, changes it in place
 * and calls Save, then looks at the file or opens a second instance, whose constructor reads it.
 * Saves run in the background, so a test has to call WaitForSaves or destroy the storage before it
 * reads the file directly. The account tests put a layer on top that ends each key with the
 * current user's id, while the records stay in the same storage and file.
 */
#include "src/core/storage/LocalStorage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "platform/device/AtomicFile.h"
#include "platform/device/TempFolder_testsupport.h"
#include "src/core/storage/AccountSpecificStorage.h"
#include "src/core/storage/AccountSpecificStorageExtensions.h"
#include "src/core/storage/EpisodesReadingSaveData.h"
#include "src/core/storage/Gzip.h"
#include "src/core/storage/UserProgressStorageData.h"
#include "src/core/util/DateTime.h"

namespace Orvane::StorageSystem {
namespace {

// The plain record of these tests. JsonFields gives the names and the order in which the members
// appear in the file, which the exact JSON comparisons below depend on.
struct RateUsSaveData {
    int shownCount = 0;
    std::string note;
    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&RateUsSaveData::shownCount, "shownCount"),
                            Json::Field(&RateUsSaveData::note, "note"));
    }
};

// Only saves is listed in JsonFields, so loads starts at 0 in each new instance and counts the
// OnLoad calls of that instance alone.
struct CallbackRecord : IStorageOnLoadCallback, IStorageOnSaveCallback {
    int loads = 0;
    int saves = 0;
    void OnLoad() override { ++loads; }
    void OnSave() override { ++saves; }
    static constexpr auto JsonFields() { return Json::Fields(Json::Field(&CallbackRecord::saves, "saves")); }
};

struct Panel {
    int page = 0;
    std::string label;
    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&Panel::page, "page"), Json::Field(&Panel::label, "label"));
    }
};

enum class ReaderTheme { Light, Dark };

// Holds one member for each kind of value whose change has to be noticed: number, floating point,
// optional map, nested record, list, enumeration and date.
struct ReaderState {
    int toonId = 0;
    double zoom = 0.0;
    std::optional<std::map<int, int>> lastEpisodes;
    Panel current;
    std::vector<Panel> bookmarks;
    ReaderTheme theme = ReaderTheme::Light;
    DateTime openedAt;
    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&ReaderState::toonId, "toonId"), Json::Field(&ReaderState::zoom, "zoom"),
                            Json::Field(&ReaderState::lastEpisodes, "lastEpisodes"),
                            Json::Field(&ReaderState::current, "current"),
                            Json::Field(&ReaderState::bookmarks, "bookmarks"),
                            Json::Field(&ReaderState::theme, "theme"), Json::Field(&ReaderState::openedAt, "openedAt"));
    }
};

// The id can be changed while an AccountSpecificStorage holds this object, which is how a test
// switches accounts without building a new storage.
class FakeUser : public ICurrentUserIdProvider {
public:
    int id = 0;
    int GetCurrentUserId() const override { return id; }
};

std::string Read(const std::filesystem::path& path)
{
    // A file that gives no content turns into a marker text, so a comparison fails with a readable
    // message instead of an exception.
    return Platform::ReadWholeFile(path).value_or("<missing>");
}

void Write(const std::filesystem::path& path, const std::string& content)
{
    // Replaces the earlier content of the file. Binary mode keeps the bytes as given, and the
    // temporary stream is flushed and closed at the end of this statement, before anything reads
    // the file.
    std::ofstream(path, std::ios::binary) << content;
}

// Decodes the way any other tool would: the system's base64 and gzip programs.
std::string DecodeWithSystemTools(const std::filesystem::path& file, const std::string& base64)
{
    const auto input = file.parent_path() / "decode-input";
    Write(input, base64);
    // The quotes keep a path with spaces in one piece; the text goes through a file, so its length
    // does not count against the command line.
    const std::string command = "base64 -d '" + input.string() + "' | gzip -dc";
    std::string out;
    // If the pipe cannot be opened the result stays empty, which makes the caller's comparison
    // fail.
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

class LocalStorageTest : public testing::Test {
protected:
    // Must stay declared before folders, which is initialised from its path. A fixture is built
    // for each test, so no test sees the files of another.
    Platform::Testing::TempFolder temp;
    Platform::DeviceFolders folders{temp.Path()};
    std::filesystem::path Dir() const { return folders.PersistentDataPath(); }
    std::filesystem::path Local() const { return Dir() / "local"; }
    std::filesystem::path Backup() const { return Dir() / "local.b"; }

    // A file as the app writes it, around the given JSON.
    static std::string FileFor(const std::string& json)
    {
        const auto base64 = Gzip::CompressBase64(json);
        // The number counts the base64 characters only, not the semicolon: 48 characters of base64
        // end in ";48".
        return base64 + ";" + std::to_string(base64.size());
    }
};

TEST_F(LocalStorageTest, FileIsBase64OfGzipOfCompactJsonFollowedByItsLength)
{
    {
        // The block ends the storage's life before the file is read, and its destructor waits for
        // the save, so no WaitForSaves is needed here.
        LocalStorage storage(folders);
        storage.GetOrNew<EpisodesReadingSaveData>()->episodesIdByToonId = std::map<int, int>{{5, 9}};
        storage.GetOrNew<RateUsSaveData>(".user_3")->note = "caf\xC3\xA9 \"x\"";
        storage.GetOrNew<UserProgressStorageData>();
        storage.Save();
    }
    const std::string file = Read(Local());
    std::smatch match;
    // The match keeps iterators into file, so file has to be a named string that outlives it.
    ASSERT_TRUE(std::regex_match(file, match, std::regex("([A-Za-z0-9+/]+=*);([0-9]+)"))) << file;
    EXPECT_EQ(match[2].str(), std::to_string(match[1].length()));
    // The integer map key 5 becomes the JSON name "5", and optionals never set are written as
    // null. The two bytes of the accented letter stand outside the raw literals because escapes
    // are not processed inside them.
    EXPECT_EQ(DecodeWithSystemTools(Local(), match[1].str()),
              R"({"EpisodesReadingSaveData":{"episodesIdByToonId":{"5":9}},)"
              R"("RateUsSaveData.user_3":{"shownCount":0,"note":"caf)"
              "\xC3\xA9"
              R"( \"x\""},)"
              R"("UserProgressStorageData":{"episodeStartedAccumulated":null,"episodeCompletedAccumulated":null}})");
}

TEST_F(LocalStorageTest, FirstSaveCreatesOnlyTheFileAndTheSecondKeepsTheFirstAsBackup)
{
    LocalStorage storage(folders);
    storage.GetOrNew<RateUsSaveData>()->shownCount = 1;
    storage.Save();
    // The files may be looked at only after this, since Save can return before the writing is
    // done.
    EXPECT_TRUE(storage.WaitForSaves());
    EXPECT_TRUE(std::filesystem::exists(Local()));
    EXPECT_FALSE(std::filesystem::exists(Backup()));
    EXPECT_FALSE(std::filesystem::exists(Dir() / "local.temp"));
    const std::string first = Read(Local());

    // The value has to differ from the first save, or the new file and the backup could not be
    // told apart.
    storage.GetOrNew<RateUsSaveData>()->shownCount = 2;
    storage.Save();
    EXPECT_TRUE(storage.WaitForSaves());
    EXPECT_EQ(Read(Backup()), first);
    EXPECT_NE(Read(Local()), first);
    EXPECT_EQ(LocalStorage(folders).GetOrNew<RateUsSaveData>()->shownCount, 2);
}

TEST_F(LocalStorageTest, DamagedFileFallsBackToTheBackupAndKeepsTheDamagedCopy)
{
    // The text before the semicolon really is 7 characters long, so the length agrees and it is
    // the decoding that fails: 7 is not a multiple of 4.
    Write(Local(), "garbage;7");
    Write(Backup(), FileFor(R"({"RateUsSaveData":{"shownCount":4}})"));
    LocalStorage storage(folders);
    EXPECT_EQ(storage.GetOrNew<RateUsSaveData>()->shownCount, 4);
    // The backup takes the place of the damaged file: its bytes are now in local, and local.b is
    // gone until a later save makes one.
    EXPECT_FALSE(std::filesystem::exists(Backup()));
    EXPECT_EQ(Read(Local()), FileFor(R"({"RateUsSaveData":{"shownCount":4}})"));
    EXPECT_EQ(Read(Dir() / "local.quarantine"), "garbage;7");
}

TEST_F(LocalStorageTest, BothDamagedStartsEmptyAndQuarantinesWithoutEverOverwriting)
{
    // This is well-formed base64 and gzip with a correct length, but the JSON inside breaks off,
    // so the damage shows only at the last stage of loading. The backup below already fails as
    // base64.
    const std::string damaged = FileFor("{\"RateUsSaveData\":{\"shownCount\":");
    Write(Local(), damaged);
    Write(Backup(), "%%%");
    {
        LocalStorage storage(folders);
        EXPECT_EQ(storage.GetOrNew<RateUsSaveData>()->shownCount, 0);
        // Saving after the fresh start writes to the ordinary names again; the quarantined copies
        // checked below must come through that unchanged.
        storage.Save();
        storage.Save();
    }
    EXPECT_EQ(Read(Dir() / "local.quarantine"), damaged);
    EXPECT_EQ(Read(Dir() / "local.b.quarantine"), "%%%");

    // The name local.quarantine is taken by the first damaged file, so this one must go to
    // local.quarantine.1.
    Write(Local(), "second damage");
    // Without this a backup left by the saves above could be loaded in place of the damaged file.
    std::filesystem::remove(Backup());
    LocalStorage again(folders);
    EXPECT_EQ(Read(Dir() / "local.quarantine"), damaged);
    EXPECT_EQ(Read(Dir() / "local.quarantine.1"), "second damage");
}

TEST_F(LocalStorageTest, LengthSuffixIsOptionalAndNotTrusted)
{
    const auto base64 = Gzip::CompressBase64(R"({"RateUsSaveData":{"shownCount":6}})");
    // No suffix, an empty one, one too small, one that is no number and one too large: each must
    // load the same record with the value 6.
    for (const std::string& file : {base64, base64 + ";", base64 + ";1", base64 + ";abc", base64 + ";99999"}) {
        Write(Local(), file);
        EXPECT_EQ(LocalStorage(folders).GetOrNew<RateUsSaveData>()->shownCount, 6) << file;
    }
}

TEST_F(LocalStorageTest, SameKeyGivesTheSameObjectAndCallbacksRun)
{
    LocalStorage storage(folders);
    auto first = storage.GetOrNew<CallbackRecord>();
    auto second = storage.GetOrNew<CallbackRecord>();
    ASSERT_TRUE(first);
    EXPECT_EQ(first.Record(), second.Record());
    // Two requests but one OnLoad: the second call finds the record already held and returns it
    // without loading again.
    EXPECT_EQ(first->loads, 1);
    storage.Save();
    // There is no wait before this check, so OnSave must have run by the time Save returns, on the
    // caller's side of the background work.
    EXPECT_EQ(first->saves, 1);
    // Reading back 1 rather than 0 shows that OnSave ran before the record was turned into JSON.
    EXPECT_EQ(LocalStorage(folders).GetOrNew<CallbackRecord>()->saves, 1);
}

TEST_F(LocalStorageTest, UnreadableRecordIsAnErrorAndItsJsonSurvivesSaves)
{
    // The first record is a list where an object is expected. The second would not fail for its
    // shape, but it lacks a field and is never requested, so it must come back without an added
    // null.
    const std::string stored =
        R"({"RateUsSaveData":[1,2],"UserProgressStorageData":{"episodeStartedAccumulated":[1]}})";
    Write(Local(), FileFor(stored));
    LocalStorage storage(folders);
    const auto result = storage.GetOrNew<RateUsSaveData>();
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.Error().empty());
    storage.Save();
    EXPECT_TRUE(storage.WaitForSaves());
    // The part from the semicolon on is cut off because it is not base64. The rest is compared as
    // a whole, so the order of the records counts too.
    EXPECT_EQ(Gzip::DecompressBase64(Read(Local()).substr(0, Read(Local()).find(';'))), stored);
}

TEST_F(LocalStorageTest, RemoveWithoutSaveLeavesTheFileAndTheNextSaveDropsTheRecord)
{
    LocalStorage storage(folders);
    storage.GetOrNew<RateUsSaveData>()->shownCount = 3;
    storage.Save();
    EXPECT_TRUE(storage.WaitForSaves());
    const std::string saved = Read(Local());
    storage.RemoveSaveIfContains<RateUsSaveData>();
    // If the removal had started a write, this wait would let it land before the comparison.
    EXPECT_TRUE(storage.WaitForSaves());
    EXPECT_EQ(Read(Local()), saved);
    storage.Save();
    // The new instance reads only after the pending save, so no wait is needed although the first
    // storage is still alive.
    EXPECT_FALSE(LocalStorage(folders).ContainsKey("RateUsSaveData"));
}

// A save that fails is reported by WaitForSaves, before the new text is written (the temp
// file cannot be made) or after (the backup cannot be replaced), until a later save lands.
TEST_F(LocalStorageTest, FailedSaveIsReportedAndKeepsThePreviousFileAndNothingThrows)
{
    for (const char* blocked : {"local.temp", "local.b"}) {
        // remove_all takes files as well as whole folders and accepts a missing path, so each
        // round starts from an empty state.
        for (const char* name : {"local", "local.b", "local.temp"})
            std::filesystem::remove_all(Dir() / name);
        LocalStorage storage(folders);
        storage.GetOrNew<RateUsSaveData>()->shownCount = 1;
        storage.Save();
        storage.Save();
        EXPECT_TRUE(storage.WaitForSaves()) << blocked;
        const std::string saved = Read(Local());
        std::filesystem::remove_all(Dir() / blocked);
        // A folder with something in it stands at the blocked name; it can be neither opened for
        // writing as a file nor replaced by renaming a file onto it.
        std::filesystem::create_directories(Dir() / blocked / "blocker");
        storage.GetOrNew<RateUsSaveData>()->shownCount = 2;
        testing::internal::CaptureStderr();
        EXPECT_NO_THROW(storage.Save());
        EXPECT_FALSE(storage.WaitForSaves()) << blocked;
        // Asking does not clear the failure: the answer stays false until a save succeeds.
        EXPECT_FALSE(storage.WaitForSaves()) << blocked << ": the change is still not on disk";
        EXPECT_NE(testing::internal::GetCapturedStderr().find("Storage: saving done with exception: "),
                  std::string::npos);
        EXPECT_EQ(Read(Local()), saved) << blocked;
        std::filesystem::remove_all(Dir() / blocked);
        // Nothing was changed since the failed save, so the storage has to remember that the value
        // 2 never reached the disk and write it now.
        storage.Save();
        EXPECT_TRUE(storage.WaitForSaves()) << blocked;
        EXPECT_EQ(LocalStorage(folders).GetOrNew<RateUsSaveData>()->shownCount, 2) << blocked;
    }
}

// The data folder's place taken by a file: nothing can be written into it.
TEST_F(LocalStorageTest, ASaveIntoAFolderThatCannotBeWrittenIsReportedFailed)
{
    // Created while the folder still exists, so loading goes normally and only the save meets the
    // obstacle.
    LocalStorage storage(folders);
    std::filesystem::remove_all(Dir());
    Write(Dir(), "a file where the folder should be");
    storage.GetOrNew<RateUsSaveData>()->shownCount = 1;
    // Capturing keeps the expected error text out of the test output; the capture has to be ended
    // by the call below.
    testing::internal::CaptureStderr();
    storage.Save();
    EXPECT_FALSE(storage.WaitForSaves());
    testing::internal::GetCapturedStderr();
}

TEST_F(LocalStorageTest, DeleteDataRemovesTheFilesAndStopsWriting)
{
    LocalStorage storage(folders);
    storage.GetOrNew<RateUsSaveData>();
    storage.Save();
    storage.Save();
    // Called without waiting for the two saves before it, so neither may bring a file back after
    // the deletion.
    storage.DeleteData();
    EXPECT_FALSE(std::filesystem::exists(Local()));
    EXPECT_FALSE(std::filesystem::exists(Backup()));
    storage.GetOrNew<RateUsSaveData>()->shownCount = 5;
    storage.Save();
    // Records can still be requested and changed after DeleteData. Save then writes nothing, and
    // that counts as success, not as a failed save.
    EXPECT_TRUE(storage.WaitForSaves());
    EXPECT_FALSE(std::filesystem::exists(Local()));
}

// A record changed in place through a kept reference after it was saved is written again,
// whatever part of it changed.
TEST_F(LocalStorageTest, EveryChangeOfAKeptRecordReachesTheFile)
{
    // The cases aim at changes a shallow comparison would miss. For example, 0.0 == -0.0 is true
    // although the JSON text may differ, and the two labels have the same length and differ only
    // in their last character. The lambdas capture nothing, so they convert to plain function
    // pointers.
    const struct {
        const char* what;
        void (*change)(ReaderState&);
    } cases[] = {
        {"int", [](ReaderState& r) { r.toonId = 8; }},
        {"zero to minus zero", [](ReaderState& r) { r.zoom = -0.0; }},
        {"map entry added", [](ReaderState& r) { (*r.lastEpisodes)[3] = 4; }},
        {"map value", [](ReaderState& r) { (*r.lastEpisodes)[1] = 5; }},
        {"optional emptied", [](ReaderState& r) { r.lastEpisodes.reset(); }},
        {"nested record", [](ReaderState& r) { r.current.label = "b"; }},
        {"text of the same length, past its first eight bytes",
         [](ReaderState& r) { r.bookmarks[0].label = "chapter 12 page 4"; }},
        {"list element", [](ReaderState& r) { r.bookmarks[0].page = 9; }},
        {"list grown", [](ReaderState& r) { r.bookmarks.push_back({}); }},
        {"enumeration", [](ReaderState& r) { r.theme = ReaderTheme::Dark; }},
        {"date, a value written through its own converter",
         [](ReaderState& r) { r.openedAt = DateTime(2024, 5, 6, 7, 8, 9); }},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(Local());
        std::filesystem::remove(Backup());
        LocalStorage storage(folders);
        auto record = storage.GetOrNew<ReaderState>();
        record->lastEpisodes = std::map<int, int>{{1, 2}};
        record->current = {1, "a"};
        record->bookmarks = {{2, "chapter 12 page 3"}};
        record->openedAt = DateTime(2024, 5, 6, 7, 8, 8);
        storage.Save();
        // Nothing changed since the save before, so the change made next has to be noticed on a
        // record that already counts as saved.
        storage.Save();
        c.change(*record);
        storage.Save();
        EXPECT_TRUE(storage.WaitForSaves());
        const std::string json = Gzip::DecompressBase64(Read(Local()).substr(0, Read(Local()).find(';')));
        // The expected text is made from the record itself, so a file left at the earlier state
        // differs from it, whichever member changed.
        EXPECT_EQ(json, "{\"ReaderState\":" + Json::JsonMapper::ToJson(*record) + "}") << c.what;
    }
}

// Forgetting records moves others within the storage's bookkeeping; changes of those made
// through references kept from before still reach the file.
TEST_F(LocalStorageTest, RecordsKeptAcrossTheRemovalOfOthersStillHaveTheirChangesSaved)
{
    LocalStorage storage(folders);
    FakeUser user;
    AccountSpecificStorage account(user, storage);
    // Raw pointers into the storage, valid as long as their records are not removed. Ids 1 to 4
    // sit at positions 0 to 3; after the removals only positions 2 and 3 may be used.
    std::vector<RateUsSaveData*> kept;
    for (int id = 1; id <= 4; ++id) {
        user.id = id;
        kept.push_back(account.GetOrNew<RateUsSaveData>().Record());
    }
    storage.Save();
    // Both ways of forgetting are used: this one removes a single key, while DeleteUserData
    // removes what belongs to the current user, here id 2.
    storage.RemoveSaveIfContains<RateUsSaveData>(".user_1");
    user.id = 2;
    account.DeleteUserData();
    kept[2]->shownCount = 3;
    kept[3]->shownCount = 4;
    storage.Save();
    EXPECT_TRUE(storage.WaitForSaves());
    LocalStorage reloaded(folders);
    EXPECT_FALSE(reloaded.ContainsKey("RateUsSaveData.user_1"));
    EXPECT_FALSE(reloaded.ContainsKey("RateUsSaveData.user_2"));
    EXPECT_EQ(reloaded.GetOrNew<RateUsSaveData>(".user_3")->shownCount, 3);
    EXPECT_EQ(reloaded.GetOrNew<RateUsSaveData>(".user_4")->shownCount, 4);
}

// Saves run behind the caller; destroying the storage waits for them, and a new instance of
// the file reads only after the saves of the one before.
TEST_F(LocalStorageTest, EachSaveIsReadBackByTheNextInstanceAndQuittingWaitsForTheLast)
{
    for (int round = 1; round <= 20; ++round) {
        LocalStorage storage(folders);
        auto record = storage.GetOrNew<RateUsSaveData>();
        // In round 1 there is no file and the count is 0; in round 8 it must be the 7 left by the
        // round before.
        EXPECT_EQ(record->shownCount, round - 1);
        record->shownCount = round;
        storage.Save();
        // In even rounds a second instance reads while the writing one is still alive; in odd
        // rounds only the destructor ensures that the save is finished.
        if (round % 2 == 0) {
            EXPECT_EQ(LocalStorage(folders).GetOrNew<RateUsSaveData>()->shownCount, round);
        }
    }
    EXPECT_EQ(LocalStorage(folders).GetOrNew<RateUsSaveData>()->shownCount, 20);
}

// A file as the app wrote it before its saves moved to libdeflate (zlib's gzip stream).
TEST_F(LocalStorageTest, AFileWrittenByEarlierVersionsLoadsAndItsOtherRecordsSurvive)
{
    const auto earlier =
        Platform::ReadWholeFile(std::string(QUILLORA_SOURCE_DIR) + "/tests/fixtures/storage/local-written-with-zlib");
    // Stops the test here if the fixture cannot be read, since the next line dereferences the
    // value.
    ASSERT_TRUE(earlier);
    Write(Local(), *earlier);
    {
        LocalStorage storage(folders);
        FakeUser user;
        user.id = 5;
        AccountSpecificStorage account(user, storage);
        int episode = 0;
        EXPECT_TRUE(AccountSpecificStorageExtensions::TryGetCurrentReadEpisodeId(account, 12, episode));
        EXPECT_EQ(episode, 340);
        int started = 0;
        EXPECT_TRUE(AccountSpecificStorageExtensions::TryGetStartedEpisodeAccumulated(account, started));
        EXPECT_EQ(started, 3);
        // Writes the file without a call to Save here; the end of the block waits until that is
        // done.
        EXPECT_TRUE(AccountSpecificStorageExtensions::TrySaveCompletedEpisode(account, 2));
    }
    const std::string json = Gzip::DecompressBase64(Read(Local()).substr(0, Read(Local()).find(';')));
    // The record was never requested, so its field addedLater, which RateUsSaveData does not
    // declare, must be written back as it was.
    EXPECT_NE(json.find(R"("RateUsSaveData":{"shownCount":3,"note":"caf)"
                        "\xC3\xA9"
                        R"(","addedLater":[1,{"x":null}]})"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find(R"("UserProgressStorageData.user_9":{"episodeStartedAccumulated":[40],)"
                        R"("episodeCompletedAccumulated":[40]})"),
              std::string::npos)
        << json;
    // The started list keeps its three episodes, matching the count of 3 above, and the completed
    // list now holds episode 2.
    EXPECT_NE(json.find(R"("episodeStartedAccumulated":[1,2,3],"episodeCompletedAccumulated":[2]})"), std::string::npos)
        << json;
    // The first write after loading turns the loaded file into the backup, byte for byte.
    EXPECT_EQ(Read(Backup()), *earlier);
}

class AccountSpecificStorageTest : public LocalStorageTest {
protected:
    FakeUser user;
};

TEST_F(AccountSpecificStorageTest, KeysCarryTheUserAndOtherAccountsSurviveUntouched)
{
    // The field unknownLater stands for data that the record type does not know; it survives as
    // long as this account's record is not loaded and rewritten.
    const std::string otherAccount = R"({"episodeStartedAccumulated":[7,8],"unknownLater":{"kept":true}})";
    Write(Local(), FileFor(R"({"UserProgressStorageData.user_7":)" + otherAccount + "}"));
    LocalStorage storage(folders);
    AccountSpecificStorage account(user, storage);
    user.id = 42;
    EXPECT_TRUE(AccountSpecificStorageExtensions::TrySaveStartedEpisode(account, 3));
    // Episode 3 is already in the list, so the second attempt reports that nothing was added.
    EXPECT_FALSE(AccountSpecificStorageExtensions::TrySaveStartedEpisode(account, 3));
    EXPECT_TRUE(storage.ContainsKey("UserProgressStorageData.user_42"));
    EXPECT_EQ(account.BuildPostfix("x"), ".x.user_42");
    EXPECT_TRUE(storage.WaitForSaves());

    const std::string json = Gzip::DecompressBase64(Read(Local()).substr(0, Read(Local()).find(';')));
    EXPECT_NE(json.find(R"("UserProgressStorageData.user_7":)" + otherAccount), std::string::npos) << json;

    // The account is chosen by the id at the time of each call, so the same object now works on
    // the records of user 7.
    user.id = 7;
    int count = 0;
    EXPECT_TRUE(AccountSpecificStorageExtensions::TryGetStartedEpisodeAccumulated(account, count));
    EXPECT_EQ(count, 2);
    // The stored record has no completed list, so the call returns false and also sets count back
    // from 2 to 0.
    EXPECT_FALSE(AccountSpecificStorageExtensions::TryGetCompletedEpisodeAccumulated(account, count));
    EXPECT_EQ(count, 0);
}

TEST_F(AccountSpecificStorageTest, DeleteUserDataRemovesOnlyThatAccountIncludingUnsavedRecords)
{
    LocalStorage storage(folders);
    AccountSpecificStorage account(user, storage);
    // The ids all end in the digit 2, so matching on too short an ending would also remove users
    // 12 and 22. The full ending ".user_2" does not fit "RateUsSaveData.user_12".
    for (int id : {2, 12, 22}) {
        user.id = id;
        account.GetOrNew<RateUsSaveData>()->shownCount = id;
        account.GetOrNew<RateUsSaveData>("extra")->shownCount = id;
    }
    storage.Save();
    user.id = 2;
    account.GetOrNew<EpisodesReadingSaveData>(); // never saved
    account.DeleteUserData();

    // No Save comes after DeleteUserData, so the deletion itself must have reached the file for
    // these checks to hold.
    LocalStorage reloaded(folders);
    for (const char* key : {"RateUsSaveData.user_2", "RateUsSaveData.extra.user_2", "EpisodesReadingSaveData.user_2"})
        EXPECT_FALSE(reloaded.ContainsKey(key)) << key;
    for (const char* key : {"RateUsSaveData.user_12", "RateUsSaveData.extra.user_12", "RateUsSaveData.user_22",
                            "RateUsSaveData.extra.user_22"})
        EXPECT_TRUE(reloaded.ContainsKey(key)) << key;
    AccountSpecificStorage reloadedAccount(user, reloaded);
    user.id = 12;
    EXPECT_EQ(reloadedAccount.GetOrNew<RateUsSaveData>()->shownCount, 12);
}

TEST_F(AccountSpecificStorageTest, BlankPostfixDeletesNothing)
{
    LocalStorage storage(folders);
    storage.GetOrNew<RateUsSaveData>();
    storage.Save();
    EXPECT_TRUE(storage.WaitForSaves());
    const std::string saved = Read(Local());
    // Each key ends with the empty text, so without a special case for blank input the first call
    // would forget all records.
    for (const char* postfix : {"", "  "})
        storage.DeleteSaveIfContains(postfix);
    EXPECT_TRUE(storage.WaitForSaves());
    EXPECT_EQ(Read(Local()), saved);
    EXPECT_TRUE(storage.ContainsKey("RateUsSaveData"));
}

TEST_F(AccountSpecificStorageTest, ReadEpisodeIdsAreKeptPerSeries)
{
    LocalStorage storage(folders);
    AccountSpecificStorage account(user, storage);
    user.id = 1;
    int episode = -1;
    EXPECT_FALSE(AccountSpecificStorageExtensions::TryGetCurrentReadEpisodeId(account, 10, episode));
    AccountSpecificStorageExtensions::SaveReadEpisodeId(account, 10, 100);
    // The second id for series 10 replaces the first, so 101 is expected below. Neither call is
    // followed by Save: SaveReadEpisodeId has to store the change itself.
    AccountSpecificStorageExtensions::SaveReadEpisodeId(account, 10, 101);
    LocalStorage reloaded(folders);
    AccountSpecificStorage reloadedAccount(user, reloaded);
    EXPECT_TRUE(AccountSpecificStorageExtensions::TryGetCurrentReadEpisodeId(reloadedAccount, 10, episode));
    EXPECT_EQ(episode, 101);
}

} // namespace
} // namespace Orvane::StorageSystem
