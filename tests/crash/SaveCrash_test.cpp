#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/device/DeviceFolders.h"
#include "platform/device/PreferenceStore.h"
#include "src/core/json/JsonField.h"
#include "src/core/storage/LocalStorage.h"

extern char** environ;

namespace {

struct CrashCounter {
    int value = 0;
    static constexpr auto JsonFields()
    {
        return Orvane::Json::Fields(Orvane::Json::Field(&CrashCounter::value, "value"));
    }
};

// The child saving in a loop, read line by line through a pipe.
class Child {
public:
    explicit Child(const std::filesystem::path& dataDir)
    {
        int fds[2];
        if (::pipe(fds) != 0)
            throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const std::string program = SAVE_CRASH_CHILD;
        const std::string dir = dataDir.string();
        char* args[] = {const_cast<char*>(program.c_str()), const_cast<char*>(dir.c_str()), nullptr};
        const int spawned = posix_spawn(&_pid, program.c_str(), &actions, nullptr, args, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        _out = fds[0];
        if (spawned != 0)
            throw std::runtime_error("Unable to start " + program);
    }
    ~Child()
    {
        Kill();
        ::close(_out);
    }

    // The next whole line, or nothing once the child is gone.
    std::optional<std::string> ReadLine()
    {
        for (;;) {
            if (const auto end = _buffer.find('\n'); end != std::string::npos) {
                std::string line = _buffer.substr(0, end);
                _buffer.erase(0, end + 1);
                return line;
            }
            char chunk[256];
            const ssize_t n = ::read(_out, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return std::nullopt;
            _buffer.append(chunk, static_cast<std::size_t>(n));
        }
    }

    void Kill()
    {
        if (_pid <= 0)
            return;
        ::kill(_pid, SIGKILL);
        int status = 0;
        ::waitpid(_pid, &status, 0);
        _pid = -1;
    }

private:
    pid_t _pid = -1;
    int _out = -1;
    std::string _buffer;
};

int KillCount()
{
    if (const char* text = std::getenv("QUILLORA_SAVE_CRASH_KILLS"))
        return std::max(1, std::atoi(text));
    return 200;
}

// A killed process loses only what it held itself; what it wrote is in the page cache either
// way. Memory-backed files therefore test the same, without waiting on a busy disk's flushes.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::error_code ec;
        const std::filesystem::path memory = "/dev/shm";
        const auto base = std::filesystem::is_directory(memory, ec) ? memory : std::filesystem::temp_directory_path();
        _path =
            base / ("quillora-save-crash-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(_path);
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

bool HoldsSetAsideFiles(const std::filesystem::path& dir)
{
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.find("quarantine") != std::string::npos || name.find("damaged") != std::string::npos)
            return true;
    }
    return false;
}

// What the child has reported: the last save it started and the last one it knows is on disk.
struct Progress {
    int lastStarted = 0;
    int lastDone = 0;
};

// Takes a "save", "done" or "failed" line; true for a done line.
bool ParseProgress(const std::string& line, Progress& progress)
{
    int number = 0;
    if (std::sscanf(line.c_str(), "done %d", &number) == 1) {
        progress.lastDone = number;
        return true;
    }
    if (std::sscanf(line.c_str(), "failed %d", &number) == 1) {
        ADD_FAILURE() << "the child could not write save " << number;
        return false;
    }
    EXPECT_EQ(std::sscanf(line.c_str(), "save %d", &number), 1) << line;
    progress.lastStarted = std::max(progress.lastStarted, number);
    return false;
}

bool ReadProgress(Child& child, Progress& progress)
{
    const auto line = child.ReadLine();
    if (!line)
        throw std::runtime_error("the saver stopped on its own");
    return ParseProgress(*line, progress);
}

} // namespace

// The child saves both files, waiting on every other save; a value it reported done must
// survive, no file may go back to an older value, and none may hold a value the child had not
// started to save. The child reports each save before it sets the value, so however late the
// kill lands, the last save read from its output bounds what the files can hold.
TEST(SaveCrashTest, KillsAtAnyMomentKeepEveryCompletedSaveAndSetNoGoodFileAside)
{
    ScratchFolder temp;
    const std::filesystem::path& root = temp.Path();
    const Platform::DeviceFolders folders(root);
    const std::filesystem::path& dataDir = folders.PersistentDataPath();
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));

    // What each file must hold at least: the last save reported done, or what it held already.
    Progress progress;
    int storageFloor = 0;
    int preferencesFloor = 0;
    const auto checkFound = [&](int storage, int preferences) {
        EXPECT_GE(storage, std::max(progress.lastDone, storageFloor));
        EXPECT_LE(storage, progress.lastStarted);
        EXPECT_GE(preferences, std::max(progress.lastDone, preferencesFloor));
        EXPECT_LE(preferences, progress.lastStarted);
        storageFloor = storage;
        preferencesFloor = preferences;
    };
    const int kills = KillCount();
    for (int kill = 0; kill < kills && !HasFailure(); ++kill) {
        Child child(root);
        const auto start = child.ReadLine();
        ASSERT_TRUE(start) << "the child stopped before loading, kill " << kill;
        int storage = -1, preferences = -1;
        ASSERT_EQ(std::sscanf(start->c_str(), "start %d %d", &storage, &preferences), 2) << *start;
        checkFound(storage, preferences);
        EXPECT_FALSE(HoldsSetAsideFiles(dataDir)) << "kill " << kill;

        // Kill after a random number of completed saves, a random stretch into the save that
        // follows, so that kills land in every phase of writing the files.
        const int completions = static_cast<int>(random() % 3);
        for (int done = 0; done < completions;)
            done += ReadProgress(child, progress) ? 1 : 0;
        while (ReadProgress(child, progress)) { }
        volatile unsigned spin = 0;
        for (unsigned i = random() % 100000; i > 0; --i)
            spin = spin + i;
        child.Kill();
        while (const auto line = child.ReadLine())
            ParseProgress(*line, progress);
        ASSERT_FALSE(HasFailure()) << "kill " << kill;
    }

    Orvane::StorageSystem::LocalStorage storage(folders);
    Platform::PreferenceStore preferences(dataDir / "preferences.json");
    checkFound(storage.GetOrNew<CrashCounter>()->value, preferences.GetInt("counter"));
    EXPECT_GT(progress.lastDone, 0);
    EXPECT_FALSE(HoldsSetAsideFiles(dataDir));
}
