/*
 * Turns asset paths without extension into files below one root folder and reads them as text or
 * JSON. The loaders and Exists go through Resolve, which refuses unsafe paths and tries the given
 * extensions in order. The root is shared by the whole process: it is worked out from the
 * program's location on first use and stays until SetRoot or ResetRoot replaces it. Failures come
 * back as an empty optional, and malformed JSON is also logged.
 */
#include "platform/scene/Resources.h"

#include "platform/scene/SceneLog.h"

#include <fstream>
#include <sstream>

namespace Platform {

namespace {

std::filesystem::path DefaultRoot()
{
    std::error_code ec;
    // On Linux this link names the running program. If it can't be read, ec is set and the
    // relative fallback below applies.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        if (auto found = Resources::FindRootFrom(executable))
            return *found;
    }
    return std::filesystem::path("resources");
}

std::filesystem::path& RootStorage()
{
    static std::filesystem::path root = DefaultRoot();
    return root;
}

// Resource paths are relative and stay inside the folder.
bool IsSafe(std::string_view path)
{
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
        return false;
    // Whole path parts are compared, so "a..b" passes while "a/../b" is refused although it would
    // stay inside.
    for (const auto& part : std::filesystem::path(path))
        if (part == "..")
            return false;
    return true;
}

} // namespace

std::optional<std::filesystem::path> Resources::FindRootFrom(const std::filesystem::path& executable)
{
    // An installed program sits in <prefix>/bin; a built one somewhere below the build folder,
    // which links the same layout to the source tree's resources.
    const std::filesystem::path relative = std::filesystem::path("share") / "quillora" / "resources";
    for (std::filesystem::path folder = executable.parent_path(); !folder.empty(); folder = folder.parent_path()) {
        std::error_code ec;
        const std::filesystem::path candidate = folder / relative;
        if (std::filesystem::is_directory(candidate, ec))
            return candidate;
        // The parent of "/" is "/" itself, so without this break an absolute path would loop
        // forever. A relative one ends at the empty path.
        if (folder == folder.root_path())
            break;
    }
    return std::nullopt;
}

const std::filesystem::path& Resources::Root()
{
    return RootStorage();
}

void Resources::SetRoot(std::filesystem::path root)
{
    RootStorage() = std::move(root);
}

void Resources::ResetRoot()
{
    RootStorage() = DefaultRoot();
}

std::optional<std::filesystem::path> Resources::Resolve(std::string_view path,
                                                        std::initializer_list<std::string_view> extensions)
{
    if (!IsSafe(path))
        return std::nullopt;
    for (std::string_view ext : extensions) {
        // The extension is appended as text, so a dot in the name survives: "v1.2" becomes
        // "v1.2.json".
        std::filesystem::path candidate = Root() / (std::string(path) + std::string(ext));
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec))
            return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path)
{
    const auto file = Resolve(path, {".txt", ".json", ".bytes", ""});
    if (!file)
        return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    // Inserting an empty file sets failbit on text, but str() still gives "", so an empty asset
    // counts as found.
    text << in.rdbuf();
    return text.str();
}

std::optional<nlohmann::json> Resources::LoadSettings(std::string_view path)
{
    const auto file = Resolve(path, {".json"});
    if (!file)
        return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    // The last argument turns exceptions off: a syntax error comes back as a discarded value.
    auto parsed = nlohmann::json::parse(in, nullptr, false);
    if (parsed.is_discarded()) {
        detail::SceneLogError("Unable to read the settings asset " + std::string(path) + ": malformed JSON");
        return std::nullopt;
    }
    return parsed;
}

bool Resources::Exists(std::string_view path)
{
    return Resolve(path, {".txt", ".json", ".bytes", ""}).has_value();
}

} // namespace Platform
