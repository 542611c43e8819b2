/*
 * Drives PreferenceStore through its public methods against real files, each test in its own
 * temporary folder. What reached the disk is checked by opening a second store on the same file,
 * because the first would answer from memory. LogCapture counts the reported errors, and a manual
 * Loop lets a test decide when a frame ends. The folder is declared before the stores and loops,
 * so it is removed after they have finished.
 */
#include "platform/device/PreferenceStore.h"

#include "platform/device/AtomicFile.h"
#include "platform/device/LogCapture_testsupport.h"
#include "platform/device/TempFolder_testsupport.h"
#include "platform/runtime/Loop.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>

using namespace Platform;
using Platform::Testing::LogCapture;
using Platform::Testing::TempFolder;

namespace {

// Binary mode keeps the bytes as given. The temporary stream closes at the end of the statement,
// so the content is in the file on return.
void WriteText(const std::filesystem::path& file, const std::string& text)
{
    std::ofstream(file, std::ios::binary) << text;
}

} // namespace

TEST(PreferenceStore, ValuesSurviveARestart)
{
    TempFolder folder;
    const auto file = folder / "prefs.json";
    {
        PreferenceStore store(file);
        store.SetInt("launches", -42);
        store.SetInt("max", std::numeric_limits<int>::max());
        store.SetFloat("volume", 0.1f);
        store.SetFloat("inf", std::numeric_limits<float>::infinity());
        store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        // Quotes, a line break and a non-ASCII letter must survive JSON escaping and UTF-8
        // encoding.
        store.SetString("name", "Zoë \"quoted\"\nline");
        store.SetString("empty", "");
        ASSERT_TRUE(store.Save());
    }
    PreferenceStore store(file);
    EXPECT_EQ(store.GetInt("launches"), -42);
    EXPECT_EQ(store.GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(store.GetFloat("volume"), 0.1f);
    EXPECT_EQ(store.GetFloat("inf"), std::numeric_limits<float>::infinity());
    // NaN compares unequal to itself, so EXPECT_EQ could not check it.
    EXPECT_TRUE(std::isnan(store.GetFloat("nan")));
    EXPECT_EQ(store.GetString("name"), "Zoë \"quoted\"\nline");
    EXPECT_TRUE(store.HasKey("empty"));
    // A stored empty string is a value, so the default must not replace it.
    EXPECT_EQ(store.GetString("empty", "default"), "");
}

// Neither Save nor RequestSave is called: the end of the inner scope is what has to write both
// values.
TEST(PreferenceStore, UnsavedChangesAreWrittenWhenTheStoreCloses)
{
    TempFolder folder;
    const auto file = folder / "prefs.json";
    {
        PreferenceStore store(file);
        store.SetInt("a", 1);
        store.SetString("b", "two");
    }
    PreferenceStore store(file);
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_EQ(store.GetString("b"), "two");
}

TEST(PreferenceStore, ASetOfAnotherTypeReplacesTheValue)
{
    TempFolder folder;
    PreferenceStore store(folder / "prefs.json");
    store.SetInt("key", 7);
    // Another type yields the caller's default, not a conversion: the stored 7 is neither turned
    // into text nor widened to 7.0 below.
    EXPECT_EQ(store.GetString("key", "fallback"), "fallback");
    EXPECT_EQ(store.FindString("key"), std::nullopt);
    EXPECT_EQ(store.FindInt("key"), std::optional<int>(7));
    EXPECT_EQ(store.FindInt("missing"), std::nullopt);
    EXPECT_EQ(store.GetFloat("key", 2.5f), 2.5f);
    store.SetString("key", "text");
    EXPECT_EQ(store.GetInt("key", -1), -1);
    EXPECT_EQ(store.GetString("key"), "text");
    ASSERT_TRUE(store.Save());

    // The first store is still open here, but it has nothing pending after Save, so its destructor
    // leaves the file alone.
    PreferenceStore reopened(folder / "prefs.json");
    EXPECT_EQ(reopened.GetString("key"), "text");
    EXPECT_EQ(reopened.GetInt("key", -1), -1);
}

TEST(PreferenceStore, DeleteKeyAndDeleteAllArePersistedBySave)
{
    TempFolder folder;
    const auto file = folder / "prefs.json";
    {
        PreferenceStore store(file);
        store.SetInt("keep", 1);
        store.SetInt("drop", 2);
        // Puts "drop" into the file, so that the second save has to remove it from there.
        store.Save();
        store.DeleteKey("drop");
        EXPECT_FALSE(store.HasKey("drop"));
        EXPECT_EQ(store.GetInt("drop", 9), 9);
        store.Save();
    }
    {
        PreferenceStore store(file);
        EXPECT_TRUE(store.HasKey("keep"));
        EXPECT_FALSE(store.HasKey("drop"));
        // The map was loaded from disk and is not empty, so this counts as a change and the Save
        // below writes the empty state.
        store.DeleteAll();
        store.Save();
    }
    PreferenceStore store(file);
    EXPECT_FALSE(store.HasKey("keep"));
}

// The state a crash leaves between writing the temp file and renaming it: the new content
// sits in "<file>.tmp", possibly cut short, and the file still holds the old content.
TEST(PreferenceStore, ACrashBeforeTheRenameKeepsThePreviousValues)
{
    TempFolder folder;
    const auto file = folder / "prefs.json";
    {
        PreferenceStore store(file);
        store.SetInt("coins", 100);
        ASSERT_TRUE(store.Save());
    }
    // One leftover is complete and one is cut short: even well-formed content in the temp file
    // must not be picked up.
    for (const std::string tempContent : {R"({"ints":{"coins":200}})", R"({"ints":{"coi)"}) {
        WriteText(file.string() + ".tmp", tempContent);
        LogCapture log;
        PreferenceStore store(file);
        EXPECT_EQ(store.GetInt("coins"), 100) << tempContent;
        // A leftover temp file is not damage, so nothing may be logged.
        EXPECT_TRUE(log.Errors().empty());
    }
    PreferenceStore store(file);
    store.SetInt("coins", 300);
    ASSERT_TRUE(store.Save());
    // A successful save reuses the temp name and renames it away, which also clears the leftover.
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
    EXPECT_EQ(PreferenceStore(file).GetInt("coins"), 300);
}

TEST(PreferenceStore, ADamagedFileIsReportedOnceAndTreatedAsEmpty)
{
    // From the third entry on the text is valid JSON, so the rejection has to come from the shape
    // and type checks. -2147483649 is one below the smallest 32-bit int.
    const std::string damaged[] = {
        "{\"ints\":{\"a\":1", // cut short
        "\x01\x02garbage", // not JSON
        "[1,2,3]", // not an object
        R"({"ints":{"a":"not a number"}})", // wrong value type
        R"({"floats":{"f":"NotAFloat"}})", // unknown float text
        R"({"ints":{"a":1e20}})", // no int holds it
        R"({"ints":{"a":4294967296}})", // would wrap around
        R"({"ints":{"a":-2147483649}})",
        R"({"ints":{"a":2.5}})", // not a whole number
        R"({"floats":{"f":1e300}})", // no float holds it
    };
    for (const std::string& content : damaged) {
        TempFolder folder;
        const auto file = folder / "prefs.json";
        WriteText(file, content);
        LogCapture log;
        PreferenceStore store(file);
        EXPECT_EQ(store.GetInt("a", 5), 5) << content;
        EXPECT_FALSE(store.HasKey("a"));
        // The result is ignored; the call is there so that the error count below also covers reads
        // after the failed load.
        store.GetFloat("f");
        // Save writes only after a change, so without this the damaged content would stay in
        // place.
        store.SetInt("b", 1);
        EXPECT_TRUE(store.Save());
        EXPECT_EQ(log.Errors().size(), 1u) << content;
        // The damaged content is kept aside, and the store goes on with a sound file.
        EXPECT_EQ(ReadWholeFile(file.string() + ".damaged"), content);
        EXPECT_EQ(PreferenceStore(file).GetInt("b"), 1);
    }
}

TEST(PreferenceStore, InvalidUtf8IsRefusedAndChangesNothing)
{
    TempFolder folder;
    PreferenceStore store(folder / "prefs.json");
    store.SetString("name", "before");
    // The bytes 0xff and 0xfe never occur in UTF-8. The key in the next check is a lead byte
    // without its continuation byte, which covers the separate check on keys.
    EXPECT_THROW(store.SetString("name", "\xff\xfe"), std::invalid_argument);
    EXPECT_THROW(store.SetInt("\xc3", 1), std::invalid_argument);
    EXPECT_EQ(store.GetString("name"), "before");
    // Succeeds only if no refused text got into the map, since dumping it would throw.
    EXPECT_TRUE(store.Save());
}

TEST(PreferenceStore, AFailedSaveIsReportedAndKeepsTheChangesPending)
{
    TempFolder folder;
    // A regular file stands where the parent folder should be, so the write fails whatever rights
    // the test runs with.
    WriteText(folder / "blocker", "a file where the folder should be");
    LogCapture log;
    PreferenceStore store(folder / "blocker" / "prefs.json");
    store.SetInt("a", 1);
    EXPECT_FALSE(store.Save());
    // Counted before the store is destroyed, because its destructor tries the pending change again
    // and logs another failure.
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(store.GetInt("a"), 1);
}

TEST(PreferenceStore, RequestsOfAFrameAreWrittenOnceTheFrameEndsWithTheLatestValues)
{
    TempFolder folder;
    const auto file = folder / "prefs.json";
    PreferenceStore store(file);
    Loop loop(ClockMode::Manual);
    for (int value = 1; value <= 5; ++value) {
        store.SetInt("coins", value);
        store.RequestSave();
    }
    // The write is only booked, so there is nothing to wait for, and no earlier write has failed.
    EXPECT_TRUE(store.WaitForWrites());
    EXPECT_FALSE(std::filesystem::exists(file)) << "written before the frame ended";
    // Ends the frame, which hands the single booked write to the writer thread. It copies the map
    // at that point or later, hence the 5 expected below.
    loop.RunFrames(1);
    EXPECT_TRUE(store.WaitForWrites());
    EXPECT_EQ(PreferenceStore(file).GetInt("coins"), 5);

    // Nothing changed: the next frame writes nothing.
    std::filesystem::remove(file);
    // The versions are equal, so this returns without booking. The file was removed first so that
    // an unwanted write would show by bringing it back.
    store.RequestSave();
    loop.RunFrames(1);
    EXPECT_TRUE(store.WaitForWrites());
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(PreferenceStore, ARequestIsWrittenEvenWhenItsLoopGoesBeforeTheFrameEnds)
{
    TempFolder folder;
    const auto file = folder / "prefs.json";
    PreferenceStore store(file);
    {
        Loop loop(ClockMode::Manual);
        store.SetString("name", "kept");
        // The loop is destroyed at the closing brace without running a frame, so the write has to
        // come from the destructor of the dropped booking.
        store.RequestSave();
    }
    EXPECT_TRUE(store.WaitForWrites());
    EXPECT_EQ(PreferenceStore(file).GetString("name"), "kept");

    // A later loop books its own write.
    Loop loop(ClockMode::Manual);
    store.SetString("name", "later");
    // Works only if the dropped booking cleared the pending flag; left set, this request would be
    // taken as already booked.
    store.RequestSave();
    loop.RunFrames(1);
    EXPECT_TRUE(store.WaitForWrites());
    EXPECT_EQ(PreferenceStore(file).GetString("name"), "later");
}

TEST(PreferenceStore, AFailedBackgroundWriteIsLoggedAndSaveStillReportsIt)
{
    TempFolder folder;
    WriteText(folder / "blocker", "a file where the folder should be");
    LogCapture log;
    PreferenceStore store(folder / "blocker" / "prefs.json");
    store.SetInt("a", 1);
    // No loop exists in this test, so the write goes to the writer thread at once.
    store.RequestSave();
    EXPECT_FALSE(store.WaitForWrites());
    // No new write happens in between: the answer comes from the remembered failure, and the
    // single logged error below confirms it.
    EXPECT_FALSE(store.WaitForWrites()) << "still not on disk";
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(store.GetInt("a"), 1);

    // Once the folder can be written, the pending change goes out and is reported durable.
    std::filesystem::remove(folder / "blocker");
    // The failed version was never recorded as saved, so this request still finds a pending
    // change. The write has to create the folder "blocker" itself.
    store.RequestSave();
    EXPECT_TRUE(store.WaitForWrites());
    EXPECT_EQ(PreferenceStore(folder / "blocker" / "prefs.json").GetInt("a"), 1);
}
