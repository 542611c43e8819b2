#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// Built-in assets loaded by resource path ("Settings/AppSettings"), relative to the resources
// folder and without extension. Paths that leave the folder are refused.
class Resources {
public:
    // By default the folder "share/quillora/resources" beside the program's own folder or one of
    // its parents (an install prefix or the build folder), else "resources" in the working folder.
    static const std::filesystem::path& Root();
    static std::optional<std::filesystem::path> FindRootFrom(const std::filesystem::path& executable);
    // Points the loader at another folder (tests, packaged builds).
    static void SetRoot(std::filesystem::path root);
    static void ResetRoot();

    // A text asset: the first of path + ".txt", ".json", ".bytes", or the bare path.
    static std::optional<std::string> LoadText(std::string_view path);
    // A settings asset: path + ".json", parsed. Empty when missing or malformed (logged).
    static std::optional<nlohmann::json> LoadSettings(std::string_view path);
    static bool Exists(std::string_view path);

private:
    static std::optional<std::filesystem::path> Resolve(std::string_view path,
                                                        std::initializer_list<std::string_view> extensions);
};

} // namespace Platform
