#include "progress/PlayerFolders.hpp"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "platform/Platform.hpp"

namespace {

constexpr char32_t kBroken = 0xFFFFFFFF;  // a byte that does not start or continue a letter

// One letter from UTF-8 at `i`, moving `i` past it. A broken sequence reads as kBroken and moves one byte.
char32_t NextLetter(std::string_view s, size_t& i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  int extra = 0;
  char32_t cp = 0;
  if (c < 0x80) {
    ++i;
    return c;
  } else if ((c & 0xE0) == 0xC0) {
    extra = 1, cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2, cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3, cp = c & 0x07;
  } else {
    ++i;
    return kBroken;
  }
  if (i + static_cast<size_t>(extra) >= s.size()) {  // cut short at the end
    ++i;
    return kBroken;
  }
  for (int k = 1; k <= extra; ++k) {
    if ((b(i + static_cast<size_t>(k)) & 0xC0) != 0x80) {
      ++i;
      return kBroken;
    }
    cp = (cp << 6) | (b(i + static_cast<size_t>(k)) & 0x3F);
  }
  // Over-long forms, surrogates and values past the last letter are no letters.
  static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kLeast[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
    ++i;
    return kBroken;
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

void Append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

bool IsCombiningMark(char32_t cp) { return cp >= 0x0300 && cp <= 0x036F; }

// A letter and a combining mark that make one composed letter: the marks of the game's languages and their
// neighbours (a name typed on one computer and listed by another may come in either form).
struct Composition {
  char32_t base, mark, composed;
};
constexpr Composition kCompositions[] = {
    {'A', 0x300, 0xC0},  {'A', 0x301, 0xC1},  {'A', 0x302, 0xC2},  {'A', 0x303, 0xC3},  {'A', 0x308, 0xC4},
    {'A', 0x30A, 0xC5},  {'C', 0x327, 0xC7},  {'E', 0x300, 0xC8},  {'E', 0x301, 0xC9},  {'E', 0x302, 0xCA},
    {'E', 0x308, 0xCB},  {'I', 0x300, 0xCC},  {'I', 0x301, 0xCD},  {'I', 0x302, 0xCE},  {'I', 0x308, 0xCF},
    {'N', 0x303, 0xD1},  {'O', 0x300, 0xD2},  {'O', 0x301, 0xD3},  {'O', 0x302, 0xD4},  {'O', 0x303, 0xD5},
    {'O', 0x308, 0xD6},  {'U', 0x300, 0xD9},  {'U', 0x301, 0xDA},  {'U', 0x302, 0xDB},  {'U', 0x308, 0xDC},
    {'Y', 0x301, 0xDD},  {'a', 0x300, 0xE0},  {'a', 0x301, 0xE1},  {'a', 0x302, 0xE2},  {'a', 0x303, 0xE3},
    {'a', 0x308, 0xE4},  {'a', 0x30A, 0xE5},  {'c', 0x327, 0xE7},  {'e', 0x300, 0xE8},  {'e', 0x301, 0xE9},
    {'e', 0x302, 0xEA},  {'e', 0x308, 0xEB},  {'i', 0x300, 0xEC},  {'i', 0x301, 0xED},  {'i', 0x302, 0xEE},
    {'i', 0x308, 0xEF},  {'n', 0x303, 0xF1},  {'o', 0x300, 0xF2},  {'o', 0x301, 0xF3},  {'o', 0x302, 0xF4},
    {'o', 0x303, 0xF5},  {'o', 0x308, 0xF6},  {'u', 0x300, 0xF9},  {'u', 0x301, 0xFA},  {'u', 0x302, 0xFB},
    {'u', 0x308, 0xFC},  {'y', 0x301, 0xFD},  {'y', 0x308, 0xFF},  {'C', 0x30C, 0x10C}, {'c', 0x30C, 0x10D},
    {'E', 0x30C, 0x11A}, {'e', 0x30C, 0x11B}, {'R', 0x30C, 0x158}, {'r', 0x30C, 0x159}, {'S', 0x30C, 0x160},
    {'s', 0x30C, 0x161}, {'Z', 0x30C, 0x17D}, {'z', 0x30C, 0x17E}, {'Y', 0x308, 0x178},
};

char32_t Compose(char32_t base, char32_t mark) {
  for (const Composition& c : kCompositions)
    if (c.base == base && c.mark == mark) return c.composed;
  return 0;
}

// The capital of a letter, for the scripts a family may type a name in (Latin, Greek, Cyrillic); a letter
// without one (ß, digits, signs) stays as it is.
char32_t Upper(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 0x20;
  if (c < 0x80) return c;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;  // à..þ
  if (c == 0xFF) return 0x178;                               // ÿ
  if (c == 0x131) return 'I';                                // dotless i
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return (c & 1) ? c - 1 : c;
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c : c - 1;
  if (c >= 0x3B1 && c <= 0x3C9) return c == 0x3C2 ? 0x3A3 : c - 0x20;  // Greek, final sigma
  if (c == 0x3AC) return 0x386;
  if (c >= 0x3AD && c <= 0x3AF) return c - 0x25;
  if (c == 0x3CC) return 0x38C;
  if (c == 0x3CD || c == 0x3CE) return c - 0x3F;
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;  // Cyrillic
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  return c;
}

bool IsBlank(char32_t c) { return c == ' ' || c == '\t' || c == 0xA0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200B); }

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029; }

// Signs no folder may hold on some computer a family may copy the game's folder to.
bool IsForbiddenSign(char32_t c) {
  return c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|';
}

// Names some computers keep for their devices: a folder of that name cannot be made there.
bool IsDeviceName(std::string_view upper) {
  const size_t dot = upper.find('.');
  const std::string_view stem = upper.substr(0, dot);
  for (const char* n : {"CON", "PRN", "AUX", "NUL"})
    if (stem == n) return true;
  if (stem.size() == 4 && (stem.substr(0, 3) == "COM" || stem.substr(0, 3) == "LPT") && stem[3] >= '1' &&
      stem[3] <= '9')
    return true;
  return false;
}

std::vector<char32_t> Letters(std::string_view s) {
  std::vector<char32_t> out;
  size_t i = 0;
  while (i < s.size()) out.push_back(NextLetter(s, i));
  return out;
}

}  // namespace

std::string PlayerFolders::Normalise(std::string_view typed) {
  std::vector<char32_t> in = Letters(typed);
  // Composed form first, so the upper case of a and its two dots is Ä, as with ä.
  std::vector<char32_t> composed;
  for (char32_t c : in) {
    if (!composed.empty() && IsCombiningMark(c))
      if (char32_t k = Compose(composed.back(), c)) {
        composed.back() = k;
        continue;
      }
    composed.push_back(c);
  }
  size_t b = 0, e = composed.size();
  while (b < e && IsBlank(composed[b])) ++b;
  while (e > b && IsBlank(composed[e - 1])) --e;
  // A byte that was no letter stays broken (one lone continuation byte), so the check refuses the name.
  std::string out;
  for (size_t k = b; k < e; ++k) {
    if (composed[k] == kBroken)
      out.push_back('\x80');  // a lone continuation byte: still broken, and refused by the check
    else
      Append(out, Upper(composed[k]));
  }
  return out;
}

std::string PlayerFolders::UpperCase(std::string_view text) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    const size_t start = i;
    const char32_t c = NextLetter(text, i);
    if (c == kBroken)
      out.append(text.substr(start, i - start));
    else
      Append(out, Upper(c));
  }
  return out;
}

PlayerFolders::Refusal PlayerFolders::CheckName(std::string_view name) {
  if (name.empty()) return Refusal::Empty;
  if (name == "." || name == "..") return Refusal::BadLetters;
  const std::vector<char32_t> letters = Letters(name);
  bool allBlank = true;
  for (char32_t c : letters) {
    if (c == kBroken || IsControl(c) || IsForbiddenSign(c)) return Refusal::BadLetters;
    if (!IsBlank(c)) allBlank = false;
  }
  if (allBlank) return Refusal::Empty;
  if (name.front() == '_') return Refusal::BadLetters;
  if (name.back() == '.' || IsBlank(letters.back())) return Refusal::BadLetters;
  if (IsDeviceName(UpperCase(name))) return Refusal::BadLetters;
  if (LetterCount(name) > kMaxLetters) return Refusal::TooLong;
  return Refusal::None;
}

int PlayerFolders::LetterCount(std::string_view text) {
  int n = 0;
  for (char32_t c : Letters(text))
    if (!IsCombiningMark(c) || n == 0) ++n;
  return n;
}

std::string PlayerFolders::Shorten(std::string_view name, int maxLetters) {
  if (LetterCount(name) <= maxLetters) return std::string(name);
  const int keep = std::max(0, maxLetters - 2);
  // Walk whole letters (with their marks) and stop before the one past `keep`.
  size_t i = 0, cut = 0;
  int n = 0;
  while (i < name.size()) {
    size_t next = i;
    const char32_t c = NextLetter(name, next);
    if (!IsCombiningMark(c) || n == 0) {
      if (n == keep) break;
      ++n;
    }
    i = next;
    cut = i;
  }
  return std::string(name.substr(0, cut)) + "...";
}

bool PlayerFolders::IsSafeFolderName(std::string_view name, std::string* why) {
  auto refuse = [&](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  if (name.empty()) return refuse("a player needs a name");
  if (name == "." || name == "..") return refuse("a player cannot be called '.' or '..'");
  for (unsigned char c : name) {
    if (c == '/' || c == '\\') return refuse("a player's name cannot hold '/' or '\\'");
    if (c < 0x20 || c == 0x7F) return refuse("a player's name cannot hold control characters");
  }
  return true;
}

std::string PlayerFolders::FolderOf(const std::string& playerName) {
  std::string why;
  if (!IsSafeFolderName(playerName, &why)) throw std::invalid_argument("player '" + playerName + "' refused: " + why);
  return sb::Path::Combine(sb::Application::persistentDataPath(), playerName);
}

std::vector<std::string> PlayerFolders::ListPlayers(const std::string& dataFolder) {
  std::vector<std::string> names;
  if (!sb::Directory::Exists(dataFolder)) return names;
  for (const std::string& path : sb::Directory::GetDirectories(dataFolder)) {
    // The last part of the path on every computer: the name is what follows the last "/".
    std::string name = sb::Path::GetFileName(path);
    if (name.rfind(kRemovedPrefix, 0) == 0 || name.rfind("Models", 0) == 0 || name == kPracticeFolder) continue;
    if (name.empty() || name.front() == '.' || name.front() == '_') continue;
    if (!IsSafeFolderName(name)) continue;
    names.push_back(std::move(name));
  }
  // Sorted once here, by the upper-case form and then as written, so the picker and the graph agree.
  std::vector<std::pair<std::string, std::string>> keyed;
  keyed.reserve(names.size());
  for (std::string& n : names) keyed.emplace_back(UpperCase(n), std::move(n));
  std::sort(keyed.begin(), keyed.end());
  names.clear();
  for (auto& k : keyed) names.push_back(std::move(k.second));
  return names;
}

std::vector<std::string> PlayerFolders::ListPlayers() { return ListPlayers(sb::Application::persistentDataPath()); }

std::string PlayerFolders::FindPlayer(const std::vector<std::string>& players, std::string_view typed) {
  const std::string wanted = Normalise(typed);
  if (wanted.empty()) return "";
  for (const std::string& p : players)
    if (p == wanted) return p;
  for (const std::string& p : players)
    if (Normalise(p) == wanted) return p;
  return "";
}

PlayerFolders::Refusal PlayerFolders::CreatePlayer(std::string_view typed, std::string& made) {
  made.clear();
  const std::string name = Normalise(typed);
  if (Refusal r = CheckName(name); r != Refusal::None) return r;
  const std::string data = sb::Application::persistentDataPath();
  // Taken in any case by a folder or a file of the data folder ("anna" is ANNA; "settings.dat" is the settings).
  try {
    std::vector<std::string> entries = sb::Directory::GetDirectories(data);
    for (const std::string& f : sb::Directory::GetFiles(data)) entries.push_back(f);
    for (const std::string& path : entries)
      if (UpperCase(sb::Path::GetFileName(path)) == name) return Refusal::Taken;
    sb::Directory::CreateDirectory(sb::Path::Combine(data, name));
  } catch (const std::exception& e) {
    sb::Debug::LogWarning(std::string("Could not make the folder of a new player: ") + e.what());
    return Refusal::NotMade;
  }
  made = name;
  return Refusal::None;
}

std::string PlayerFolders::RemovalName(const std::string& dataFolder, const std::string& playerName) {
  const std::string first = kRemovedPrefix + playerName;
  if (!sb::Directory::Exists(sb::Path::Combine(dataFolder, first)) &&
      !sb::File::Exists(sb::Path::Combine(dataFolder, first)))
    return first;
  for (char d = '0'; d <= '9'; ++d) {
    const std::string n = std::string(kRemovedPrefix) + d + playerName;
    if (!sb::Directory::Exists(sb::Path::Combine(dataFolder, n)) && !sb::File::Exists(sb::Path::Combine(dataFolder, n)))
      return n;
  }
  return "";
}

bool PlayerFolders::RemovePlayer(const std::string& playerName, std::string* why) {
  auto refuse = [&](const std::string& reason) {
    if (why) *why = reason;
    return false;
  };
  const std::string data = sb::Application::persistentDataPath();
  // Only a player of the list: an empty name would be the data folder itself.
  const std::vector<std::string> players = ListPlayers(data);
  if (playerName.empty() || std::find(players.begin(), players.end(), playerName) == players.end())
    return refuse("no player '" + playerName + "' to remove");
  const std::string folder = sb::Path::Combine(data, playerName);
  try {
    const std::string aside = RemovalName(data, playerName);
    if (!aside.empty()) {
      sb::Directory::Move(folder, sb::Path::Combine(data, aside));
      return true;
    }
    // Every removal name is taken: an empty folder may go, one holding files stays.
    if (!sb::Directory::GetFiles(folder).empty() || !sb::Directory::GetDirectories(folder).empty())
      return refuse("every removal name of '" + playerName + "' is taken and the folder holds files");
    sb::Directory::Delete(folder, false);
    return true;
  } catch (const std::exception& e) {
    return refuse(e.what());
  }
}
