/*
 * Turns the translation files into one catalog per language and answers text lookups from them.
 * The first call that needs the catalogs loads them through EnsureLoaded; LoadFolder reads each
 * file, ParsePo fills its Catalog, and TextIn searches the results with fallbacks. The catalogs
 * and the current language sit in one shared State. The language is stored with the serial of the
 * world it was set in, so Language() can tell when it no longer applies, while the catalogs stay
 * loaded across worlds.
 */
#include "playerselect/Languages.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <optional>

#include "platform/Files.hpp"
#include "platform/Log.hpp"
#include "platform/World.hpp"

namespace lang {

namespace {

// The first three languages keep their numbers whatever other files appear: the settings store the number.
constexpr std::array<std::string_view, 3> kFixedOrder{"en", "es", "fi"};
// A translation file is a few kilobytes; anything far bigger is not one of ours.
constexpr size_t kMaxFileBytes = 1 << 20;

struct State {
  std::vector<Catalog> languages;  // index = language - 1
  std::string folder;              // the folder they were read from
  // Set by LoadFolder even when no file could be read, so a missing folder is not searched again
  // at every lookup.
  bool loaded = false;
  int language = kNotChosen;
  uint64_t world = 0;  // the serial of the world the language was set in
};

// The state is built on the first call, so it is ready even for code that runs while other static
// objects are still being set up.
State& state() {
  static State s;
  return s;
}

// Gives 0 when there is no current world, the same value State::world starts with.
uint64_t WorldSerial() {
  const sb::World* w = sb::World::current();
  return w ? w->serial() : 0;
}

void EnsureLoaded() {
  State& s = state();
  if (s.loaded) return;
  std::string folder;
  try {
    folder = sb::Path::Combine(sb::Application::dataPath(), "lang");
  } catch (const std::exception&) {
    // With an empty folder LoadFolder still makes the catalogs of the fixed languages, all without
    // texts, so the language numbers and codes keep working.
    folder.clear();
  }
  LoadFolder(folder);
}

// ---- the reader ----

bool ValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    int more = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      more = 1, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      more = 2, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      more = 3, cp = c & 0x07;
    } else {
      return false;
    }
    // The sequence's last byte is at i + more and must lie inside the text: a lead byte 0xC3 as
    // the final byte asks for one more and is refused.
    if (i + static_cast<size_t>(more) >= s.size()) return false;
    for (int k = 1; k <= more; ++k) {
      const auto d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      // Each following byte adds six bits: C3 B1 starts with 3, then (3 << 6) | 0x31 gives 0xF1,
      // the letter ñ.
      cp = (cp << 6) | (d & 0x3F);
    }
    // Overlong forms, surrogates and values past the last code point are not text.
    if ((more == 1 && cp < 0x80) || (more == 2 && cp < 0x800) || (more == 3 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += static_cast<size_t>(more) + 1;
  }
  return true;
}

// Carriage returns go too, so files with Windows line ends read like the others.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// One quoted string with C escapes, the whole of `s`. Returns nothing on a malformed string.
std::optional<std::string> Unquote(std::string_view s, std::string& why) {
  // The length test comes first: a lone quote would otherwise pass as both the opening and the
  // closing one.
  if (s.size() < 2 || s.front() != '"' || s.back() != '"') {
    why = "a text must stand in double quotes";
    return std::nullopt;
  }
  s = s.substr(1, s.size() - 2);
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '"') {
      why = "a double quote inside a text must be written \\\"";
      return std::nullopt;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    // Steps to the letter after the backslash. The closing quote is already cut off, so a
    // backslash just before it has nothing left to escape and is refused.
    if (++i >= s.size()) {
      why = "a text ends in a lone backslash";
      return std::nullopt;
    }
    switch (s[i]) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      case 'a': out += '\a'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'v': out += '\v'; break;
      default:
        if (s[i] >= '0' && s[i] <= '7') {  // up to three octal digits
          int v = 0, n = 0;
          while (n < 3 && i < s.size() && s[i] >= '0' && s[i] <= '7') v = v * 8 + (s[i++] - '0'), ++n;
          // The loop stops one past the last digit, and the for loop will advance again, so one
          // step back keeps the next letter from being lost. The escapes \303\261 give the bytes
          // 195 and 177, which together are ñ; \0 and \400 (256) are refused.
          --i;
          if (v == 0 || v > 0xFF) {
            why = "an octal escape must give a byte from 1 to 255";
            return std::nullopt;
          }
          out += static_cast<char>(v);
        } else {
          why = std::string("unknown escape \\") + s[i];
          return std::nullopt;
        }
    }
  }
  return out;
}

// The keyword read last. ParsePo tests it only to make sure that msgid_plural comes directly after
// a msgid.
enum class Field { None, Context, Id, IdPlural, Str, StrPlural };

}  // namespace

// Reads line by line: a keyword line sets a part of the entry e, a quoted line extends the part
// that target points to, and finish() stores the entry once the next one begins or the text ends.
// One bad line refuses the whole file through fail().
bool ParsePo(std::string_view text, Catalog& out, std::string& error) {
  out.texts.clear();
  out.english.clear();
  out.damaged = false;
  // A byte order mark would otherwise stick to the first line and hide its '#' or keyword.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);

  struct Entry {
    // Optional, because a part that was never given differs from an empty one: an empty msgstr is
    // a complete entry without a translation, a missing one is an error.
    std::optional<std::string> ctxt, id, str;
    bool fuzzy = false, plural = false;
    int line = 0;
  };
  Entry e;
  // The flag stands in a comment above its entry, so it waits here until the msgctxt or msgid that
  // opens the entry takes it.
  bool fuzzyNext = false;
  Field field = Field::None;
  // Points into e, which finish() empties, so every keyword must set it again, to its own part or
  // to null.
  std::string* target = nullptr;
  int lineNo = 0;

  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(lineNo) + ": " + why;
    out.texts.clear();
    out.english.clear();
    out.damaged = true;
    return false;
  };
  // Ends the entry being read: keeps it when it is complete, refuses a half one.
  auto finish = [&]() -> bool {
    // Nothing has been read since the last entry, as at the start or in an empty file, and that is
    // no error.
    if (!e.id && !e.ctxt && !e.str) return true;
    if (!e.id || !e.str) return false;
    if (!e.id->empty() || e.ctxt) {  // the entry with an empty msgid and no context is the file's header
      const std::string key = e.ctxt ? *e.ctxt : *e.id;
      if (key.empty()) return false;
      // The msgid is kept even when the translation is fuzzy, plural or empty, because TextIn
      // falls back on it. If a key is repeated, the later msgid replaces the earlier one.
      out.english[key] = *e.id;
      if (!e.fuzzy && !e.plural && !e.str->empty()) out.texts[key] = *e.str;
    }
    e = Entry{};
    return true;
  };

  size_t pos = 0;
  // The last line may lack a newline: end then becomes the text's size and pos goes one past it,
  // which ends the loop.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = Trim(text.substr(pos, end - pos));
    pos = end + 1;
    ++lineNo;
    if (line.empty()) {
      if (end == text.size()) break;
      continue;
    }
    if (line.front() == '#') {
      // "#, fuzzy" marks a translation not yet checked: it is not shown.
      if (line.starts_with("#,") && line.find("fuzzy") != std::string_view::npos) fuzzyNext = true;
      if (line.starts_with("#~")) continue;  // an obsolete entry
      if (end == text.size()) break;
      continue;
    }
    // Long texts are split over lines: msgstr "" followed by "Hello " and "there" reads as "Hello
    // there". Each piece is unquoted by itself, so an escape cannot run over two lines.
    if (line.front() == '"') {
      if (!target) return fail("a text line follows no keyword");
      std::string why;
      auto s = Unquote(line, why);
      if (!s) return fail(why);
      *target += *s;
      if (end == text.size()) break;
      continue;
    }
    const size_t space = line.find_first_of(" \t");
    if (space == std::string_view::npos) return fail("a keyword without its text");
    const std::string_view keyword = line.substr(0, space);
    std::string why;
    auto value = Unquote(Trim(line.substr(space + 1)), why);
    if (!value) return fail(why);

    if (keyword == "msgctxt") {
      // No mark closes an entry, so a new msgctxt ends the one before it, which must be complete
      // by then.
      if ((e.id || e.ctxt) && !finish()) return fail("an entry without its msgstr");
      if (e.ctxt) return fail("two msgctxt in one entry");
      e.line = lineNo;
      e.fuzzy = fuzzyNext;
      fuzzyNext = false;
      e.ctxt = *value;
      target = &*e.ctxt;
      field = Field::Context;
    } else if (keyword == "msgid") {
      if (e.id && !finish()) return fail("an entry without its msgstr");
      // A msgid after a msgctxt belongs to the entry already opened, whose fuzzy flag is taken;
      // only a msgid without context opens an entry itself.
      if (!e.ctxt) {
        e.line = lineNo;
        e.fuzzy = fuzzyNext;
        fuzzyNext = false;
      }
      e.id = *value;
      target = &*e.id;
      field = Field::Id;
    } else if (keyword == "msgid_plural") {
      if (!e.id || field != Field::Id) return fail("msgid_plural without its msgid");
      e.plural = true;
      target = nullptr;
      field = Field::IdPlural;
    } else if (keyword == "msgstr") {
      if (!e.id) return fail("msgstr without its msgid");
      if (e.str) return fail("two msgstr in one entry");
      e.str = *value;
      target = &*e.str;
      field = Field::Str;
    } else if (keyword.starts_with("msgstr[")) {
      if (!e.id || !e.plural) return fail("a plural msgstr without msgid_plural");
      // The first form is stored only so that finish() finds the entry complete; the plural flag
      // keeps it out of the texts.
      if (!e.str) e.str = *value;
      target = nullptr;  // plural forms are not used by the game; the entry reads in English
      field = Field::StrPlural;
    } else {
      return fail("unknown keyword '" + std::string(keyword) + "'");
    }
    if (end == text.size()) break;
  }
  (void)field;
  // No keyword follows the last entry to end it, so it is stored here.
  if (!finish()) return fail("the last entry has no msgstr");
  // Checked on the finished texts, since octal escapes can put together bytes that the file itself
  // does not show.
  for (const auto& [key, value] : out.texts)
    if (!ValidUtf8(key) || !ValidUtf8(value)) return fail("the text of '" + key + "' is not UTF-8");
  for (const auto& [key, value] : out.english)
    if (!ValidUtf8(key) || !ValidUtf8(value)) return fail("the text of '" + key + "' is not UTF-8");
  return true;
}

// Every code gets exactly one catalog, readable or not, because a catalog's place gives the
// language its number. With de.po and sv.po beside the three fixed files, de becomes 4 and sv
// becomes 5.
void LoadFolder(const std::string& folder) {
  State& s = state();
  s.languages.clear();
  s.folder = folder;
  s.loaded = true;

  std::vector<std::string> codes(kFixedOrder.begin(), kFixedOrder.end());
  std::vector<std::string> files;
  try {
    if (!folder.empty() && sb::Directory::Exists(folder)) files = sb::Directory::GetFiles(folder);
  } catch (const std::exception&) {
    files.clear();
  }
  std::vector<std::string> extra;
  for (const std::string& f : files) {
    if (!f.ends_with(".po")) continue;
    const std::string code = sb::Path::GetFileNameWithoutExtension(f);
    // The fixed codes are in the list already; adding one again would give a language two numbers.
    if (code.empty() || std::find(codes.begin(), codes.end(), code) != codes.end()) continue;
    extra.push_back(code);
  }
  // Sorted here so the numbers of the further languages do not depend on the order in which the
  // folder lists its files.
  std::sort(extra.begin(), extra.end());
  codes.insert(codes.end(), extra.begin(), extra.end());

  for (const std::string& code : codes) {
    Catalog c;
    c.code = code;
    const std::string path = sb::Path::Combine(folder, code + ".po");
    try {
      if (folder.empty() || !sb::File::Exists(path)) {
        // One of the first three languages without its file: it keeps its number and reads in English.
        sb::Debug::LogWarning("Language file '" + code + ".po' is missing; its texts are shown in English.");
        c.damaged = true;
      } else {
        const std::vector<uint8_t> bytes = sb::File::ReadAllBytes(path);
        std::string error;
        if (bytes.size() > kMaxFileBytes) {
          error = "it is too big to be a language file";
        } else {
          const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
          // A failure is noticed below by the error text, which ParsePo fills whenever it returns
          // false.
          ParsePo(text, c, error);
        }
        if (!error.empty()) {
          c.texts.clear();
          c.english.clear();
          c.damaged = true;
          c.code = code;
          sb::Debug::LogWarning("Language file '" + code + ".po' is damaged (" + error +
                                "); its texts are shown in English.");
        }
      }
    } catch (const std::exception& ex) {
      // The exception may have come halfway through, so the catalog starts again from empty.
      c = Catalog{};
      c.code = code;
      c.damaged = true;
      sb::Debug::LogWarning("Language file '" + code + ".po' could not be read (" + ex.what() +
                            "); its texts are shown in English.");
    }
    s.languages.push_back(std::move(c));
  }
}

void SetLanguage(int language) {
  State& s = state();
  EnsureLoaded();
  // With three languages, 3 is kept, while 4 or -1 becomes kNotChosen.
  s.language = language >= 1 && language <= Count() ? language : kNotChosen;
  s.world = WorldSerial();
}

int Language() {
  const State& s = state();
  // A language set in another world (an earlier test's) does not carry over.
  if (s.world != WorldSerial()) return kNotChosen;
  return s.language;
}

int Count() {
  EnsureLoaded();
  return std::max<int>(1, static_cast<int>(state().languages.size()));
}

std::string Code(int language) {
  EnsureLoaded();
  const auto& l = state().languages;
  if (language < 1 || language > static_cast<int>(l.size())) return {};
  return l[static_cast<size_t>(language) - 1].code;
}

// Tries the language's own texts, then those of language 1, then the msgid from the first catalog
// that has the role, and last the role itself. A Finnish entry marked fuzzy is absent from the
// texts, so it reads as the text in en.po.
std::string TextIn(std::string_view role, int language) {
  EnsureLoaded();
  const auto& l = state().languages;
  // The maps are keyed by std::string and cannot be searched with a string_view, hence the copy.
  const std::string key(role);
  auto lookup = [&](const Catalog& c) -> const std::string* {
    auto it = c.texts.find(key);
    return it == c.texts.end() ? nullptr : &it->second;
  };
  if (language >= 1 && language <= static_cast<int>(l.size()))
    if (const std::string* t = lookup(l[static_cast<size_t>(language) - 1])) return *t;
  if (!l.empty())
    if (const std::string* t = lookup(l.front())) return *t;
  // English's own file lacks it (or is damaged): the English source text any file carries.
  for (const Catalog& c : l)
    if (auto it = c.english.find(key); it != c.english.end()) return it->second;
  return key;
}

std::string Text(std::string_view role) { return TextIn(role, Language()); }

}  // namespace lang
