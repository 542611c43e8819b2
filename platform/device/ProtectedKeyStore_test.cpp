/*
 * Checks ProtectedKeyStore against real files: persistence, the file mode, silence about values in
 * the log, and unchanged values after a failed write. Fresh stores opened on the same path show
 * what is really on disk, and LogCapture collects what was logged.
 */
#include "platform/device/ProtectedKeyStore.h"

#include "platform/device/LogCapture_testsupport.h"
#include "platform/device/TempFolder_testsupport.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace Platform;
using Platform::Testing::LogCapture;
using Platform::Testing::TempFolder;

namespace {

mode_t FileMode(const std::filesystem::path& file)
{
    struct stat info { };
    EXPECT_EQ(::stat(file.c_str(), &info), 0);
    // Drops the file type bits, leaving the permission bits to compare with 0600.
    return info.st_mode & 0777;
}

// Runs the body with a permissive umask, so that only the store decides the file's mode.
struct OpenUmask {
    // umask returns the previous mask, which is kept because the setting is process-wide and must
    // be restored for later tests.
    OpenUmask() : previous(::umask(0)) { }
    ~OpenUmask() { ::umask(previous); }
    mode_t previous;
};

constexpr const char* Secret = "tok-5f2b9c-SECRET";

} // namespace

TEST(ProtectedKeyStore, ValuesSurviveARestartAndDeleteRemovesThem)
{
    TempFolder folder;
    const auto file = folder / "keys.json";
    {
        ProtectedKeyStore store(file);
        EXPECT_EQ(store.Read("AuthServiceGhostTokenKey"), std::nullopt);
        ASSERT_TRUE(store.Write("AuthServiceGhostTokenKey", Secret));
        ASSERT_TRUE(store.Write("AuthServiceInitialGhostUserId", "17"));
        ASSERT_TRUE(store.Write("Empty", ""));
    }
    ProtectedKeyStore store(file);
    EXPECT_EQ(store.Read("AuthServiceGhostTokenKey"), Secret);
    EXPECT_EQ(store.Read("Empty"), "");
    ASSERT_TRUE(store.Delete("AuthServiceGhostTokenKey"));
    // Deleting an absent key succeeds, as the wanted state already holds.
    EXPECT_TRUE(store.Delete("never written"));
    // The first store is still open: a Delete has to be on disk by the time it returns.
    EXPECT_EQ(ProtectedKeyStore(file).Read("AuthServiceGhostTokenKey"), std::nullopt);
    EXPECT_EQ(ProtectedKeyStore(file).Read("AuthServiceInitialGhostUserId"), "17");
}

TEST(ProtectedKeyStore, TheFileIsReadableByTheOwnerOnly)
{
    OpenUmask umask;
    TempFolder folder;
    const auto file = folder / "keys.json";
    ProtectedKeyStore store(file);
    store.Write("k", Secret);
    EXPECT_EQ(FileMode(file), 0600u);

    // A file left with a wider mode is narrowed when it is opened.
    ::chmod(file.c_str(), 0644);
    ProtectedKeyStore reopened(file);
    EXPECT_EQ(FileMode(file), 0600u);
    EXPECT_EQ(reopened.Read("k"), Secret);
}

TEST(ProtectedKeyStore, NoValueReachesTheLogEvenWhenThingsFail)
{
    TempFolder folder;
    LogCapture log;
    {
        // A damaged file whose readable part holds a secret.
        const auto damaged = folder / "damaged.json";
        // The text stops after the comma, so parsing fails although the secret is plainly in it.
        std::ofstream(damaged) << R"({"values":{"k":")" << Secret << R"(", )";
        ProtectedKeyStore store(damaged);
        EXPECT_EQ(store.Read("k"), std::nullopt);
        ASSERT_TRUE(store.Write("other", "value"));
        EXPECT_EQ(FileMode(damaged.string() + ".damaged"), 0600u);
        // Shows that the copy set aside has content, not just the right mode.
        EXPECT_NE(std::filesystem::file_size(damaged.string() + ".damaged"), 0u);
    }
    {
        std::ofstream(folder / "blocker") << "x";
        ProtectedKeyStore store(folder / "blocker" / "keys.json");
        EXPECT_FALSE(store.Write("k", Secret));
        EXPECT_EQ(store.Read("k"), std::nullopt);
        // The bad byte follows the secret, so the refusal happens while the secret is in hand.
        EXPECT_THROW(store.Write("k", std::string(Secret) + "\xff"), std::invalid_argument);
    }
    // One entry comes from the damaged file and one from the failed write; without them the loop
    // below would check nothing.
    ASSERT_GE(log.All().size(), 2u);
    for (const std::string& entry : log.All())
        EXPECT_EQ(entry.find(Secret), std::string::npos) << entry;
}

TEST(ProtectedKeyStore, AFailedWriteKeepsTheStoredValue)
{
    TempFolder folder;
    const auto file = folder / "keys.json";
    ProtectedKeyStore store(file);
    ASSERT_TRUE(store.Write("k", "old"));
    // A folder where the temp file must go makes every write fail, whoever runs the test.
    std::filesystem::create_directories(file.string() + ".tmp");
    LogCapture log;
    EXPECT_FALSE(store.Write("k", "new"));
    // Delete persists before it changes memory, so the key must still be readable afterwards.
    EXPECT_FALSE(store.Delete("k"));
    EXPECT_EQ(store.Read("k"), "old");
    EXPECT_EQ(ProtectedKeyStore(file).Read("k"), "old");
    // One error for the Write and one for the Delete; the reads and the second store add none.
    EXPECT_EQ(log.Errors().size(), 2u);
}
