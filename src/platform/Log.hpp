// The diagnostic log: one line per entry to standard error and to a ring that tests read.
// The ring holds the game's text exactly; any prefix goes to standard error only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sb {

struct LogEntry {
  std::string text;
  bool warning = false;
  int frame = 0;
  bool verbose = false;  // a developer's line: on standard error only with --verbose
};

namespace Debug {
void Log(std::string_view text);
void LogWarning(std::string_view text);
void LogError(std::string_view text);  // shown as a warning; the game has no other levels
// A line for the game's developers (full paths, the inner steps of the record keeping): kept in the ring like
// any other, but on standard error only when the verbose level is on, so a parent sees only what matters.
void LogVerbose(std::string_view text);
}  // namespace Debug

namespace LogRing {
const std::vector<LogEntry>& Entries();  // oldest first, at most the last 4096 lines
bool Contains(std::string_view exactLine);
bool ContainsSubstring(std::string_view part);
int Count(std::string_view exactLine);
void Clear();
void SetEcho(bool toStderr);  // tests may quiet standard error
bool Echo();                  // whether lines also go to standard error
void SetVerbose(bool on);     // --verbose: developer lines also go to standard error
bool Verbose();
}  // namespace LogRing

// The log of a run kept as a file too, so a parent can send it with a bug report: `folder`/log.txt, the
// earlier runs' logs moved along to log.1.txt, log.2.txt ... (`keep` files in all, the oldest dropped).
namespace LogFile {
// Moves the earlier logs along, starts log.txt with `header` and the lines already logged, and from then on
// adds every line as it is logged. Returns false, with a warning in the log, where the file cannot be made
// (the game goes on without it).
bool Start(const std::string& folder, std::string_view header, int keep = 3);
void Stop();                       // closes the file (at exit this happens by itself)
const std::string& CurrentPath();  // "" when no file is kept
// A file that grows past this many bytes gets one closing line and nothing more, so a runaway log cannot fill
// the disk.
constexpr long kMaxBytes = 4L * 1024 * 1024;
}  // namespace LogFile

}  // namespace sb
