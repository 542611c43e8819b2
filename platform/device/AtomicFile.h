#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace Platform {

// Replaces the file's content so that a crash at any moment leaves either the old or the new
// content: write "<file>.tmp" with the given mode, flush it to disk, rename it over the file,
// flush the folder so that the rename itself survives a power cut.
// Creates missing parent folders. False (and errorText set) when anything failed; the old
// file is then untouched.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view content, mode_t mode = 0644,
                         std::string* errorText = nullptr);

// Flushes the folder's entries (renames, new names) to disk. Folders whose file system cannot
// flush them count as flushed.
bool SyncFolder(const std::filesystem::path& folder);

// The whole file, or nothing when it does not exist or cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);

} // namespace Platform
