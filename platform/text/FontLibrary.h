#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/text/FontFace.h"

namespace Platform {

// Finds font files by file name in the system font folders (the XDG data folders' "fonts",
// then the standard system folders) at run time, and keeps each loaded face once.
class FontLibrary {
public:
    static FontLibrary& Shared();

    // The folders searched, in order; tests may put their own first.
    const std::vector<std::string>& SearchFolders() const { return _folders; }
    void AddSearchFolder(std::string folder);

    // Full path of the first file with that name in the folders (searched recursively), or empty.
    std::string FindFile(std::string_view fileName);
    // The loaded face for a file name; null when no folder has it or it is no font.
    std::shared_ptr<FontFace> Face(std::string_view fileName);

private:
    FontLibrary();

    std::vector<std::string> _folders;
    // File name to the path of its first occurrence, once the folders were walked.
    std::unordered_map<std::string, std::string> _paths;
    bool _indexed = false;
    std::unordered_map<std::string, std::shared_ptr<FontFace>> _faces;
};

} // namespace Platform
