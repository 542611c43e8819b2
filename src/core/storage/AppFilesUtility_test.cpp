/*
 * Runs AppFilesUtility on real files in a temporary folder. The tests follow a value through
 * saving and loading, force a write to fail, and feed the reader damaged files. Since failures are
 * reported through the log, several tests capture stderr around the call and look for the message
 * there.
 */
#include "src/core/storage/AppFilesUtility.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/device/AtomicFile.h"
#include "platform/device/TempFolder_testsupport.h"

namespace Orvane::StorageSystem {
namespace {

// Holds a string and a list, so that both kinds pass through JSON. The order in JsonFields fixes
// the exact text which the first test compares.
struct CachedEvents {
    std::string text;
    std::vector<int> ids;
    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&CachedEvents::text, "text"), Json::Field(&CachedEvents::ids, "ids"));
    }
};

class AppFilesUtilityTest : public testing::Test {
protected:
    // Declaration order matters: folders takes the path of temp, and files takes folders;
    // destruction runs the other way round.
    Platform::Testing::TempFolder temp;
    Platform::DeviceFolders folders{temp.Path()};
    AppFilesUtility files{folders};
};

TEST_F(AppFilesUtilityTest, WritesThroughATemporaryFileAndReadsBack)
{
    CachedEvents events{"plain", {1, 2}};
    files.TrySaveDataToAppDataFileWithName(events, "/Analytics/CachedEvents.json");
    const auto path = folders.PersistentDataPath() / "AppData" / "Analytics" / "CachedEvents.json";
    // The leading slash is dropped, so the file lands below AppData and not at the root of the
    // disk.
    EXPECT_EQ(files.GetAppDataPathForFile("/Analytics/CachedEvents.json"), path);
    EXPECT_EQ(Platform::ReadWholeFile(path).value_or(""), R"({"text":"plain","ids":[1,2]})");
    // After a successful write the temporary neighbour must be gone.
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));

    CachedEvents back;
    EXPECT_TRUE(files.TryReadDataFromFileWithName("/Analytics/CachedEvents.json", back));
    EXPECT_EQ(back.ids, (std::vector<int>{1, 2}));
}

TEST_F(AppFilesUtilityTest, FailedWriteLeavesThePreviousFileWhole)
{
    files.TrySaveDataToAppDataFileWithName(CachedEvents{"first", {1}}, "events.json");
    const auto path = files.GetAppDataPathForFile("events.json");
    const std::string saved = Platform::ReadWholeFile(path).value_or("");
    // A folder where the temporary file would go makes the write fail before the file is touched.
    std::filesystem::create_directories(path.string() + ".tmp/blocker");
    // The save returns nothing, so the log is the one place where its failure shows.
    testing::internal::CaptureStderr();
    EXPECT_NO_THROW(files.TrySaveDataToAppDataFileWithName(CachedEvents{"second", {2, 3}}, "events.json"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Unable to save "), std::string::npos);
    // Comparing the full text also catches a file that was cut short or partly overwritten.
    EXPECT_EQ(Platform::ReadWholeFile(path).value_or(""), saved);
    CachedEvents back;
    EXPECT_TRUE(files.TryReadDataFromFileWithName("events.json", back));
    EXPECT_EQ(back.text, "first");
}

TEST_F(AppFilesUtilityTest, BackslashNReadsBackAsALineBreak)
{
    // The literal holds a backslash and an n. JSON doubles the backslash, WriteText takes one away
    // again, and the parser reads the remaining pair as a line break.
    files.TrySaveDataToAppDataFileWithName(CachedEvents{"one\\ntwo", {}}, "localization.json");
    CachedEvents back;
    ASSERT_TRUE(files.TryReadDataFromFileWithName("localization.json", back));
    EXPECT_EQ(back.text, "one\ntwo");
}

TEST_F(AppFilesUtilityTest, UnreadableFilesGiveFalseAndADefault)
{
    const struct {
        const char* content;
        // Text that the log must contain. The empty string of the null case is found in any log,
        // so that case checks only the result and the reset data.
        const char* logged;
    } cases[] = {
        {"", "the data are null or empty"},
        {"  \n", "the data are null or empty"},
        {"{\"text\": ", "Failed to deserialize local localization file. Exception:\n"},
        {"null", ""},
    };
    for (const auto& c : cases) {
        const auto path = files.GetAppDataPathForFile("x.json");
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << c.content;
        // Old values are put in first, so the checks below prove that a failed read resets the
        // target.
        CachedEvents data{"stale", {9}};
        testing::internal::CaptureStderr();
        EXPECT_FALSE(files.TryReadDataFromFileWithName("x.json", data)) << c.content;
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        EXPECT_EQ(data.text, "");
        EXPECT_TRUE(data.ids.empty());
    }
    CachedEvents missing;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(files.TryReadDataFromFileWithName("missing.json", missing));
    // A file that does not exist is no error and must leave the log empty.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

} // namespace
} // namespace Orvane::StorageSystem
