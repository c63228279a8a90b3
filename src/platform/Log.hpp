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
};

namespace Debug {
void Log(std::string_view text);
void LogWarning(std::string_view text);
void LogError(std::string_view text);  // shown as a warning; the game has no other levels
}  // namespace Debug

namespace LogRing {
const std::vector<LogEntry>& Entries();  // oldest first, at most the last 4096 lines
bool Contains(std::string_view exactLine);
bool ContainsSubstring(std::string_view part);
int Count(std::string_view exactLine);
void Clear();
void SetEcho(bool toStderr);  // tests may quiet standard error
bool Echo();                  // whether lines also go to standard error
}  // namespace LogRing

}  // namespace sb
