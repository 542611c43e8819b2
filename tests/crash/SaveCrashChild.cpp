// Saves the storage file and the preferences in a loop until it is killed, for the crash test.
// Reports on stdout "start <storage> <preferences>" with the counters it found, "save <n>"
// before it sets either counter to n, "done <n>" each time save n of both files is known to be
// on disk, and "failed <n>" (and stops) when a write of save n failed.
// Counting goes on from the larger of the two counters, so neither file ever goes back.
#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <unistd.h>

#include "platform/device/DeviceFolders.h"
#include "platform/device/PreferenceStore.h"
#include "platform/runtime/Loop.h"
#include "src/core/json/JsonField.h"
#include "src/core/storage/LocalStorage.h"

namespace {

struct CrashCounter {
    int value = 0;
    static constexpr auto JsonFields()
    {
        return Orvane::Json::Fields(Orvane::Json::Field(&CrashCounter::value, "value"));
    }
};

struct CrashFiller {
    std::string text;
    int round = 0;
    static constexpr auto JsonFields()
    {
        return Orvane::Json::Fields(Orvane::Json::Field(&CrashFiller::text, "text"),
                                    Orvane::Json::Field(&CrashFiller::round, "round"));
    }
};

// Straight to the pipe: a line the parent reads was written before the kill.
void Report(const std::string& line)
{
    const std::string text = line + "\n";
    [[maybe_unused]] const auto written = ::write(STDOUT_FILENO, text.data(), text.size());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DATA_DIR\n", argv[0]);
        return 2;
    }
    const Platform::DeviceFolders folders{std::filesystem::path(argv[1])};
    Platform::Loop loop(Platform::ClockMode::Manual);
    Orvane::StorageSystem::LocalStorage storage(folders);
    Platform::PreferenceStore preferences(folders.PersistentDataPath() / "preferences.json");

    auto counter = storage.GetOrNew<CrashCounter>();
    if (!counter)
        return 3;
    Report("start " + std::to_string(counter->value) + " " + std::to_string(preferences.GetInt("counter")));

    // Enough other records, of text that does not compress, that writing the file takes a
    // while and has many moments to be killed in.
    constexpr int Fillers = 300;
    std::minstd_rand letters(static_cast<unsigned>(counter->value) + 1);
    const auto scramble = [&letters](CrashFiller& filler, int round) {
        filler.text.resize(160);
        for (char& c : filler.text)
            c = static_cast<char>('a' + letters() % 26);
        filler.round = round;
    };
    // Built in steps: g++ 12 sees a false overlap (-Wrestrict) in "." + string.
    const auto fillerKey = [](int n) {
        std::string key = ".";
        key += std::to_string(n);
        return key;
    };
    for (int f = 0; f < Fillers; ++f) {
        auto filler = storage.GetOrNew<CrashFiller>(fillerKey(f));
        if (filler && filler->text.empty())
            scramble(*filler, 0);
    }
    for (int i = std::max(counter->value, preferences.GetInt("counter")) + 1;; ++i) {
        Report("save " + std::to_string(i));
        counter->value = i;
        if (auto filler = storage.GetOrNew<CrashFiller>(fillerKey(i % Fillers)))
            scramble(*filler, i);
        storage.Save();
        preferences.SetInt("counter", i);
        preferences.SetString("text", std::string(256, 'p') + std::to_string(i));
        preferences.RequestSave();
        loop.RunFrame();
        // Every other save is left to coalesce with the next one.
        if (i % 2 == 0) {
            const bool storageWritten = storage.WaitForSaves();
            if (!preferences.WaitForWrites() || !storageWritten) {
                Report("failed " + std::to_string(i));
                return 4;
            }
            Report("done " + std::to_string(i));
        }
    }
}
