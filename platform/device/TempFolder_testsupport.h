/*
 * Gives a test its own folder for the lifetime of one object.
 */
#pragma once

#include <atomic>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

namespace Platform::Testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder()
    {
        static std::atomic<int> counter{0};
        std::random_device random;
        // The process id separates concurrent test runs, the counter separates objects within one,
        // and the random part avoids folders left by an earlier process with the same id.
        _path = std::filesystem::temp_directory_path() / ("quillora-test-" + std::to_string(::getpid()) + "-" +
                                                          std::to_string(counter++) + "-" + std::to_string(random()));
        std::filesystem::create_directories(_path);
    }
    ~TempFolder()
    {
        // Takes any removal error, so the destructor does not throw for it.
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    // A copy would delete the folder while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(const std::string& name) const { return _path / name; }

private:
    std::filesystem::path _path;
};

} // namespace Platform::Testing
