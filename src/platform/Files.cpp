/*
 * Reads, writes, lists, moves and deletes files and folders, and works out paths and the folders
 * the game uses. Failed file operations throw IOError through Fail, with the path and a reason,
 * while the existence checks just answer false. The File writes and Copy end in AtomicWrite, and
 * the reads go through ReadWhole. Operations that change the disk call Changed when they succeed,
 * so the browser build can store the result. The Path functions only handle strings.
 */
#include "platform/Files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#ifdef SB_WEB
#include <emscripten.h>
#endif

namespace fs = std::filesystem;

namespace sb {

namespace {

// Shared counter of writes still to fail: FailNextWritesForTesting sets it and AtomicWrite counts
// it down.
int& failNextWrites() {
  static int n = 0;
  return n;
}

std::string Reason(int err) { return std::strerror(err); }

// In a browser the players' folder lives in the page's storage, which keeps only what is handed to it: each
// change is handed over once written (the page gathers changes that come close together).
void Changed() {
#ifdef SB_WEB
  EM_ASM({ if (Module.sbSaveSoon) Module.sbSaveSoon(); });
#endif
}

[[noreturn]] void Fail(const std::string& what, const std::string& path, const std::string& reason) {
  throw IOError(what + " " + path + ": " + reason);
}

// Writes `size` bytes to a temporary file beside `path`, flushes it to the disk and renames it over `path`.
// On any failure the temporary file is removed and the old file stays whole.
void AtomicWrite(const std::string& path, const char* data, size_t size) {
  // Beside the target, so both are on one file system and the rename can replace the old file in a
  // single step.
  const std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) Fail("Could not write", path, Reason(errno));
  // The reason is passed in as text, made before close and unlink can overwrite errno.
  auto abandon = [&](const std::string& reason) {
    ::close(fd);
    ::unlink(tmp.c_str());
    Fail("Could not write", path, reason);
  };
  size_t limit = size;
  bool simulateFull = false;
  if (failNextWrites() > 0) {
    --failNextWrites();
    simulateFull = true;
    // Half the data is really written before the pretended full disk, so 1000 bytes stop at 500
    // and the clean-up has a partial file to remove.
    limit = size / 2;
  }
  size_t done = 0;
  while (done < limit) {
    // write may take fewer bytes than asked, so the loop goes on from what is done; a call
    // interrupted by a signal is simply tried again.
    ssize_t n = ::write(fd, data + done, limit - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      abandon(Reason(errno));
    }
    done += static_cast<size_t>(n);
  }
  if (simulateFull) abandon(Reason(ENOSPC));
  // Must come before the rename: otherwise a power cut could leave the new name on a file whose
  // data never reached the disk.
  if (::fsync(fd) != 0) abandon(Reason(errno));
  if (::close(fd) != 0) {
    // Kept because unlink may change errno.
    int e = errno;
    ::unlink(tmp.c_str());
    Fail("Could not write", path, Reason(e));
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    int e = errno;
    ::unlink(tmp.c_str());
    Fail("Could not write", path, Reason(e));
  }
  // Make the rename itself durable.
  std::string dir = Path::GetDirectoryName(path);
  int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Best effort: the new file is already in place, so a folder that cannot be opened or flushed is
  // not reported as a failed write.
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  Changed();
}

std::string ReadWhole(const std::string& path) {
  std::error_code ec;
  // On Linux a folder can be opened like a file and fails only when read, so it is ruled out first
  // for a clear message.
  if (fs::is_directory(path, ec)) Fail("Could not read", path, "it is a folder");
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail("Could not read", path, Reason(errno ? errno : ENOENT));
  std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) Fail("Could not read", path, "read error");
  return s;
}

std::vector<std::string> SortedEntries(const std::string& path, bool dirs) {
  std::error_code ec;
  if (!fs::is_directory(path, ec)) Fail("Could not list", path, "no such folder");
  // Name and full path together, so the sort goes by name. The order is by bytes: "10" comes
  // before "2", and "B" before "a".
  std::vector<std::pair<std::string, std::string>> named;
  for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code tec;
    bool isDir = it->is_directory(tec);
    // An entry whose type cannot be read, such as a broken link, is left out instead of failing
    // the whole listing.
    if (tec) continue;
    if (isDir != dirs) continue;
    if (!dirs && !it->is_regular_file(tec)) continue;
    std::string name = it->path().filename().string();
    named.emplace_back(name, Path::Combine(path, name));
  }
  // The loop also ends on an error, so a listing cut short is thrown away here and not returned as
  // if complete.
  if (ec) Fail("Could not list", path, ec.message());
  std::sort(named.begin(), named.end());
  std::vector<std::string> out;
  out.reserve(named.size());
  for (auto& n : named) out.push_back(std::move(n.second));
  return out;
}

}  // namespace

namespace File {

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

std::vector<uint8_t> ReadAllBytes(const std::string& path) {
  std::string s = ReadWhole(path);
  return std::vector<uint8_t>(s.begin(), s.end());
}

std::string ReadAllText(const std::string& path) { return ReadWhole(path); }

std::vector<std::string> ReadAllLines(const std::string& path) {
  std::string s = ReadWhole(path);
  std::vector<std::string> lines;
  size_t start = 0;
  // A final newline adds no empty line: "a\r\nb\n" gives "a" and "b", and an empty file gives no
  // lines. Blank lines in between are kept.
  while (start < s.size()) {
    size_t nl = s.find('\n', start);
    size_t end = nl == std::string::npos ? s.size() : nl;
    size_t len = end - start;
    if (len > 0 && s[start + len - 1] == '\r') --len;
    lines.emplace_back(s, start, len);
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

void WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  AtomicWrite(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void WriteAllText(const std::string& path, std::string_view text) { AtomicWrite(path, text.data(), text.size()); }

void WriteAllLines(const std::string& path, const std::vector<std::string>& lines) {
  std::string all;
  // One extra byte a line for its newline, so the text is built without growing again.
  size_t n = 0;
  for (auto& l : lines) n += l.size() + 1;
  all.reserve(n);
  for (auto& l : lines) {
    all += l;
    all += '\n';
  }
  AtomicWrite(path, all.data(), all.size());
}

void Delete(const std::string& path) {
  // A file that is already gone counts as deleted.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) Fail("Could not delete", path, Reason(errno));
  Changed();
}

void Move(const std::string& from, const std::string& to) {
  if (!Exists(from)) Fail("Could not move", from, "no such file");
  // rename would silently replace an existing file, so that case is refused beforehand.
  if (Exists(to)) Fail("Could not move", from, "the file " + to + " already exists");
  if (::rename(from.c_str(), to.c_str()) != 0) Fail("Could not move", from, Reason(errno));
  Changed();
}

void Copy(const std::string& from, const std::string& to, bool overwrite) {
  if (!overwrite && Exists(to)) Fail("Could not copy", from, "the file " + to + " already exists");
  // The source is read whole before the target is touched, so a failed read leaves the target as
  // it was.
  std::string s = ReadWhole(from);
  AtomicWrite(to, s.data(), s.size());
}

// Sets the count, does not add to it; a negative count becomes zero, which turns the failures off.
void FailNextWritesForTesting(int count) { failNextWrites() = std::max(0, count); }

}  // namespace File

namespace Directory {

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

void CreateDirectory(const std::string& path) {
  std::error_code ec;
  if (Exists(path)) return;
  fs::create_directories(path, ec);
  // Checked again afterwards, so returning normally means the folder is there.
  if (ec || !Exists(path)) Fail("Could not create the folder", path, ec ? ec.message() : "not a folder");
  Changed();
}

std::vector<std::string> GetDirectories(const std::string& path) { return SortedEntries(path, true); }
std::vector<std::string> GetFiles(const std::string& path) { return SortedEntries(path, false); }

void Move(const std::string& from, const std::string& to) {
  if (!Exists(from)) Fail("Could not move", from, "no such folder");
  std::error_code ec;
  // Looks for a file or a folder, since rename could otherwise replace an empty folder without a
  // word.
  if (fs::exists(to, ec)) Fail("Could not move", from, to + " already exists");
  if (::rename(from.c_str(), to.c_str()) != 0) Fail("Could not move", from, Reason(errno));
  Changed();
}

void Delete(const std::string& path, bool recursive) {
  if (!Exists(path)) Fail("Could not delete", path, "no such folder");
  std::error_code ec;
  // Without `recursive` only an empty folder can go; one with contents makes remove report an
  // error, thrown below.
  if (recursive)
    fs::remove_all(path, ec);
  else
    fs::remove(path, ec);
  if (ec) Fail("Could not delete", path, ec.message());
  Changed();
}

}  // namespace Directory

namespace Path {

std::string Combine(std::string_view a, std::string_view b) {
  if (a.empty()) return std::string(b);
  if (b.empty()) return std::string(a);
  std::string out(a);
  // Adds a slash only where `a` lacks one: "a" and "a/" with "b" both give "a/b". A slash at the
  // start of `b` is not treated as a new root.
  if (out.back() != '/') out += '/';
  out += b;
  return out;
}

std::string GetFileName(std::string_view path) {
  size_t s = path.find_last_of('/');
  return std::string(s == std::string_view::npos ? path : path.substr(s + 1));
}

std::string GetFileNameWithoutExtension(std::string_view path) {
  std::string name = GetFileName(path);
  size_t dot = name.find_last_of('.');
  // Cuts only the last ending, so "a.tar.gz" becomes "a.tar"; a name whose only dot comes first,
  // like ".config", stays whole.
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

std::string GetDirectoryName(std::string_view path) {
  size_t s = path.find_last_of('/');
  // "name" gives an empty string, "/name" gives "/", and "a/b" gives "a". Callers turn the empty
  // result into "." where they need a real folder.
  if (s == std::string_view::npos) return "";
  if (s == 0) return "/";
  return std::string(path.substr(0, s));
}

}  // namespace Path

namespace Folders {

std::string UserDataFolder(const char* xdgDataHome, const char* home) {
  // A relative XDG path is ignored, as the XDG rules ask. With no usable home either, the last
  // fallback is relative to the working folder.
  if (xdgDataHome && xdgDataHome[0] == '/') return Path::Combine(xdgDataHome, "starblocks");
  if (home && *home) return Path::Combine(Path::Combine(home, ".local/share"), "starblocks");
  return "starblocks-data";
}

std::string GameDataFolderFor(const std::string& exePath) {
  const std::string dir = Path::GetDirectoryName(exePath);
  if (dir.empty()) return "";
  // A data folder next to the program wins over an installed one.
  const std::string beside = Path::Combine(dir, "data");
  if (Directory::Exists(beside)) return beside;
  const std::string prefix = Path::GetDirectoryName(dir);
  const std::string installed = Path::Combine(prefix.empty() ? "." : prefix, "share/starblocks");
  // For "/usr/bin/game" this gives "/usr/share/starblocks". A program in "bin" gets that answer
  // even when the folder does not exist, so the caller cannot take it as proof that the data is
  // there.
  if (Path::GetFileName(dir) == "bin" || Directory::Exists(installed)) return installed;
  return "";
}

std::string ExecutablePath() {
  std::error_code ec;
  // Linux's link to the running program. If it cannot be read the result is empty, which
  // GameDataFolderFor also answers with an empty string.
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

}  // namespace Folders

}  // namespace sb
