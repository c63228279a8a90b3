#include "platform/Log.hpp"

#include "platform/World.hpp"

#include <cstdio>

namespace sb {

namespace {
constexpr size_t kRingSize = 4096;

struct Ring {
  std::vector<LogEntry> entries;  // oldest first
  bool echo = true;
};

Ring& ring() {
  static Ring r;
  return r;
}

void Add(std::string_view text, bool warning) {
  Ring& r = ring();
  if (r.entries.size() >= kRingSize) r.entries.erase(r.entries.begin(), r.entries.begin() + kRingSize / 4);
  r.entries.push_back({std::string(text), warning, World::current() ? Time::frameCount() : 0});
  if (r.echo) {
    // The prefix goes to standard error only; the ring keeps the game's text exactly.
    std::fprintf(stderr, "%s%.*s\n", warning ? "warning: " : "", static_cast<int>(text.size()), text.data());
  }
}
}  // namespace

namespace Debug {
void Log(std::string_view text) { Add(text, false); }
void LogWarning(std::string_view text) { Add(text, true); }
void LogError(std::string_view text) { Add(text, true); }
}  // namespace Debug

namespace LogRing {
const std::vector<LogEntry>& Entries() { return ring().entries; }
bool Contains(std::string_view exactLine) { return Count(exactLine) > 0; }
bool ContainsSubstring(std::string_view part) {
  for (auto& e : ring().entries)
    if (e.text.find(part) != std::string::npos) return true;
  return false;
}
int Count(std::string_view exactLine) {
  int n = 0;
  for (auto& e : ring().entries)
    if (e.text == exactLine) ++n;
  return n;
}
void Clear() { ring().entries.clear(); }
void SetEcho(bool toStderr) { ring().echo = toStderr; }
bool Echo() { return ring().echo; }
}  // namespace LogRing

}  // namespace sb
