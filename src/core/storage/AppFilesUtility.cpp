/*
 * Maps file names to paths under AppData and moves whole texts between those files and the JSON
 * templates of the header. Reading turns away missing, unreadable, blank and null files before any
 * parsing starts. Writing first adjusts the line-break escapes and then hands the full text to an
 * atomic file write, logging an error if that fails.
 */
#include "src/core/storage/AppFilesUtility.h"

#include "platform/device/AtomicFile.h"
#include "platform/runtime/LogText.h"
#include "src/core/logging/Vessik.h"

namespace Orvane::StorageSystem {

AppFilesUtility::AppFilesUtility(const Platform::DeviceFolders& folders)
{
    try {
        _appDataPath = folders.PersistentDataPath() / "AppData";
    } catch (const std::exception& exception) {
        Vessik::LogError("Unable to open the persistent data folder: " + Platform::ExceptionText(exception),
                         LogChannel);
    }
}

std::filesystem::path AppFilesUtility::GetAppDataPathForFile(std::string_view fileNameWithExtention) const
{
    // Callers name sub-folders with a leading slash ("/Analytics/CachedEvents.json").
    while (!fileNameWithExtention.empty() && fileNameWithExtention.front() == '/')
        fileNameWithExtention.remove_prefix(1);
    // Joining with an absolute path would discard _appDataPath, which is why the leading slashes
    // must be gone by now.
    return _appDataPath / std::filesystem::path(fileNameWithExtention);
}

std::optional<std::string> AppFilesUtility::ReadText(const std::filesystem::path& path)
{
    std::error_code ec;
    // The error_code overload makes a failed check count as a missing file instead of throwing.
    if (!std::filesystem::exists(path, ec))
        return std::nullopt;
    auto text = Platform::ReadWholeFile(path);
    if (!text) {
        Vessik::LogError("Failed to process saved data path '" + path.string() +
                             "'.\nException : unable to read the file",
                         LogChannel);
        return std::nullopt;
    }
    // Also anchors the null test below: for " null\n" start is 1, and the search from 5 finds only
    // white space, so no record is returned.
    const auto start = text->find_first_not_of(" \t\r\n");
    if (start == std::string::npos) {
        Vessik::LogError("Failed to read saved file at path " + path.string() +
                             " - the data are null or empty. Check your logic.",
                         LogChannel);
        return std::nullopt;
    }
    // A file holding null has no record in it.
    if (std::string_view(*text).substr(start).starts_with("null") &&
        text->find_first_not_of(" \t\r\n", start + 4) == std::string::npos)
        return std::nullopt;
    return text;
}

void AppFilesUtility::WriteText(const std::filesystem::path& path, std::string json)
{
    // A text holding a backslash and "n" is written so that it reads back as a line break.
    std::string text;
    // The result is never longer than the input, so one reservation is enough.
    text.reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        // Matches backslash, backslash, n and writes backslash, n. The extra step of 2 plus the
        // loop's own skips all three characters; near the end compare sees a shorter piece and
        // cannot match.
        if (json.compare(i, 3, "\\\\n") == 0) {
            text.append("\\n");
            i += 2;
        } else {
            text.push_back(json[i]);
        }
    }
    std::string error;
    if (!Platform::WriteFileAtomically(path, text, 0644, &error))
        Vessik::LogError("Unable to save " + path.string() + ": " + error, LogChannel);
}

void AppFilesUtility::LogDeserializeFailure(const std::string& error)
{
    Vessik::LogError("Failed to deserialize local localization file. Exception:\n" + error, LogChannel);
}

} // namespace Orvane::StorageSystem
