// The game's languages and their texts.
//
// Every text a child or an adult reads is looked up by its role ("settings.heading", "loading", ...) in the
// language chosen in the settings. The texts live in one translation file per language, data/lang/<code>.po
// (the usual translators' format: each entry's msgctxt is the role, msgid the English text, msgstr the
// translation), so adding a language is adding a file. English (en.po) is language 1, Spanish (es.po) 2 and
// Finnish (fi.po) 3; a further file becomes the next language, in file-name order.
//
//   label->text = lang::Text("settings.heading");   // "Settings", "Configuración" or "Asetukset"
//
// A role missing from a language reads in English; a role missing everywhere reads as its English msgid from any
// file, and failing that as the role's own name (so a forgotten entry shows, never a blank). A damaged file logs
// one line and its language reads in English; nothing here ever throws.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace lang {

inline constexpr int kNotChosen = 0;
inline constexpr int kEnglish = 1;
inline constexpr int kSpanish = 2;
inline constexpr int kFinnish = 3;

// The text of a role in the current language.
std::string Text(std::string_view role);
// The text of a role in the given language (0 or a value out of range reads in English).
std::string TextIn(std::string_view role, int language);

// The current language: 0 (not chosen yet, reads in English) or 1 ... Count(). The settings set it when they are
// read and when the language changes; a value out of range is taken as 0. It belongs to the running game world,
// so a new world starts in English until its settings are read.
void SetLanguage(int language);
int Language();

// The number of languages found (at least 1: English is always there, from its file or from the msgids).
int Count();
// The language's file code ("en", "es", "fi"); empty out of range.
std::string Code(int language);

// ---- reading translation files ----

struct Catalog {
  std::string code;                          // from the file name: "fi" for fi.po
  std::map<std::string, std::string> texts;  // role -> translated text (empty and fuzzy entries left out)
  std::map<std::string, std::string> english;  // role -> msgid (the English source text)
  bool damaged = false;
};

// Reads a translation file's text. On a damaged file returns false with the line number and what is wrong in
// `error`, and leaves `out` empty.
bool ParsePo(std::string_view text, Catalog& out, std::string& error);

// Reads every <code>.po in the folder (the game's data/lang unless another folder is given here), replacing the
// languages read before. A damaged or unreadable file logs one line and keeps its place with no texts.
void LoadFolder(const std::string& folder);

}  // namespace lang
