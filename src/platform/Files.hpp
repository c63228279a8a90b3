// Files and folders. Paths are joined with "/". Every write replaces its file atomically
// (written beside it, flushed, renamed), so a failure never leaves a half-written file.
// Failures throw IOError with a readable message.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sb {

struct IOError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

namespace File {
bool Exists(const std::string& path);
std::vector<uint8_t> ReadAllBytes(const std::string& path);
std::string ReadAllText(const std::string& path);
// Lines split at LF; a trailing CR is removed; empty lines are kept; a final line feed ends the last line.
std::vector<std::string> ReadAllLines(const std::string& path);
void WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes);
void WriteAllText(const std::string& path, std::string_view text);
void WriteAllLines(const std::string& path, const std::vector<std::string>& lines);  // each ends in "\n"
void Delete(const std::string& path);   // no error when missing
void Move(const std::string& from, const std::string& to);
void Copy(const std::string& from, const std::string& to, bool overwrite = true);
// Test hook: the next N atomic writes fail after writing part of the temporary file (simulates a full disk).
void FailNextWritesForTesting(int count);
}  // namespace File

namespace Directory {
bool Exists(const std::string& path);
void CreateDirectory(const std::string& path);  // with missing parents; no error when present
std::vector<std::string> GetDirectories(const std::string& path);  // full paths, sorted by name
std::vector<std::string> GetFiles(const std::string& path);        // full paths, sorted by name
void Move(const std::string& from, const std::string& to);
void Delete(const std::string& path, bool recursive = true);
}  // namespace Directory

namespace Path {
std::string Combine(std::string_view a, std::string_view b);  // a + "/" + b
std::string GetFileName(std::string_view path);
std::string GetFileNameWithoutExtension(std::string_view path);
std::string GetDirectoryName(std::string_view path);
}  // namespace Path

// Where the game's folders are on a desktop. The callers pass in what they read from the environment, so the
// choices can be tried on any layout.
namespace Folders {
// The writable data folder the desktop expects: $XDG_DATA_HOME/starblocks, else ~/.local/share/starblocks.
// A relative $XDG_DATA_HOME is not a place (the desktop's rules say to ignore it); with no home at all the
// folder "starblocks-data" in the working folder is the last resort.
std::string UserDataFolder(const char* xdgDataHome, const char* home);
// The read-only game data for the program at `exePath` (its real path): the folder "data" beside it in the
// build tree; for an installed program (in a "bin" folder, or with ../share/starblocks beside that) the folder
// ../share/starblocks, whether or not it is there, so a damaged install says what is missing rather than
// quietly reading some other copy; empty for a program in neither place.
std::string GameDataFolderFor(const std::string& exePath);
// The real path of the running program (symbolic links resolved), or "" where the system does not say.
std::string ExecutablePath();
}  // namespace Folders

}  // namespace sb
