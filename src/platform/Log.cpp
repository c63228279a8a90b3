#include "platform/Log.hpp"

#include "platform/World.hpp"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace sb {

namespace {
constexpr size_t kRingSize = 4096;

struct Ring {
  std::vector<LogEntry> entries;  // oldest first
  bool echo = true;
  bool verbose = false;
};

Ring& ring() {
  static Ring r;
  return r;
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

struct KeptFile {
  std::unique_ptr<std::FILE, FileCloser> file;
  std::string path;
  long written = 0;
  bool full = false;
};

KeptFile& kept() {
  static KeptFile k;
  return k;
}

// Each line is flushed at once, so the file holds everything up to a sudden end of the program.
void WriteToFile(std::string_view text, bool warning) {
  KeptFile& k = kept();
  if (!k.file || k.full) return;
  const long size = static_cast<long>(text.size()) + (warning ? 9 : 0) + 1;
  if (k.written + size > LogFile::kMaxBytes) {
    std::fputs("(the log is full: later lines go to standard error only)\n", k.file.get());
    std::fflush(k.file.get());
    k.full = true;
    return;
  }
  std::fprintf(k.file.get(), "%s%.*s\n", warning ? "warning: " : "", static_cast<int>(text.size()), text.data());
  std::fflush(k.file.get());
  k.written += size;
}

void Add(std::string_view text, bool warning, bool verbose = false) {
  Ring& r = ring();
  if (r.entries.size() >= kRingSize) r.entries.erase(r.entries.begin(), r.entries.begin() + kRingSize / 4);
  r.entries.push_back({std::string(text), warning, World::current() ? Time::frameCount() : 0, verbose});
  if (r.echo && (!verbose || r.verbose)) {
    // The prefix goes to standard error only; the ring keeps the game's text exactly.
    std::fprintf(stderr, "%s%.*s\n", warning ? "warning: " : "", static_cast<int>(text.size()), text.data());
  }
  WriteToFile(text, warning);  // the kept log has every line, the developers' too: it goes with a bug report
}
}  // namespace

namespace Debug {
void Log(std::string_view text) { Add(text, false); }
void LogWarning(std::string_view text) { Add(text, true); }
void LogError(std::string_view text) { Add(text, true); }
void LogVerbose(std::string_view text) { Add(text, false, true); }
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
void SetVerbose(bool on) { ring().verbose = on; }
bool Verbose() { return ring().verbose; }
}  // namespace LogRing

namespace LogFile {

bool Start(const std::string& folder, std::string_view header, int keep) {
  Stop();
  keep = std::max(1, keep);
  auto name = [&](int i) { return folder + (i == 0 ? "/log.txt" : "/log." + std::to_string(i) + ".txt"); };
  // The oldest goes; each of the others moves one place along. A log that cannot be moved is overwritten
  // rather than keeping the game from starting.
  std::remove(name(keep - 1).c_str());
  for (int i = keep - 2; i >= 0; --i) std::rename(name(i).c_str(), name(i + 1).c_str());
  const std::string path = name(0);
  std::FILE* f = std::fopen(path.c_str(), "we");
  if (!f) {
    Debug::LogWarning("The log cannot be kept in " + path);
    return false;
  }
  KeptFile& k = kept();
  k.file.reset(f);
  k.path = path;
  k.written = 0;
  k.full = false;
  if (!header.empty()) WriteToFile(header, false);
  for (const auto& e : ring().entries) WriteToFile(e.text, e.warning);
  return true;
}

void Stop() {
  KeptFile& k = kept();
  k.file.reset();
  k.path.clear();
}

const std::string& CurrentPath() { return kept().path; }

}  // namespace LogFile

}  // namespace sb
