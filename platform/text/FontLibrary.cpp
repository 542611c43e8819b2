/*
 * Turns a bare font file name into one shared, loaded face. The constructor builds an ordered
 * folder list from the environment, the first lookup walks those folders into an index of names,
 * and Face loads through that index and keeps the result by path. Folder order decides which of
 * several files with one name wins, so adding a folder drops the index but leaves the loaded faces
 * in place.
 */
#include "platform/text/FontLibrary.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>

namespace Platform {

FontLibrary& FontLibrary::Shared()
{
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary()
{
    // A variable that is set but empty counts as unset, so the next choice applies.
    if (const char* home = std::getenv("XDG_DATA_HOME"); home != nullptr && *home != '\0') {
        _folders.push_back(std::string(home) + "/fonts");
    } else if (const char* user = std::getenv("HOME"); user != nullptr && *user != '\0') {
        _folders.push_back(std::string(user) + "/.local/share/fonts");
    }
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::istringstream list(dirs != nullptr && *dirs != '\0' ? dirs : "/usr/local/share:/usr/share");
    for (std::string dir; std::getline(list, dir, ':');) {
        if (!dir.empty()) {
            _folders.push_back(dir + "/fonts");
        }
    }
    _folders.emplace_back("/usr/share/fonts");
}

void FontLibrary::AddSearchFolder(std::string folder)
{
    _folders.insert(_folders.begin(), std::move(folder));
    _paths.clear();
    _indexed = false;
}

std::string FontLibrary::FindFile(std::string_view fileName)
{
    if (!_indexed) {
        // One walk names every file of the folders: a walk per name read the folders again for
        // each font asked for, and wholly for each one that is not installed.
        _indexed = true;
        namespace fs = std::filesystem;
        for (const std::string& folder : _folders) {
            // A fresh error code per folder: a missing or unreadable folder ends only its own
            // walk.
            std::error_code ec;
            fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
            for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
                _paths.emplace(it->path().filename().string(), it->path().string());
            }
        }
    }
    const auto it = _paths.find(std::string(fileName));
    return it != _paths.end() ? it->second : std::string();
}

std::shared_ptr<FontFace> FontLibrary::Face(std::string_view fileName)
{
    const std::string path = FindFile(fileName);
    if (path.empty()) {
        return nullptr;
    }
    if (auto it = _faces.find(path); it != _faces.end()) {
        return it->second;
    }
    auto face = FontFace::Load(path);
    // A null face is stored too, so a file that failed to load is not read again on the next
    // request.
    _faces.emplace(path, face);
    return face;
}

} // namespace Platform
