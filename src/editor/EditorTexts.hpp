// The level editor's own texts, looked up by role ("editor.save", ...) in the game's translation files in the
// language of the settings (English, Spanish, Finnish). A text with "{1}", "{2}", ... takes the values given to Fill.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace editor {

// The text of a role in the current language (English when no language is chosen).
std::string Text(std::string_view role);
// The text of a role in a given language: 1 English, 2 Spanish, 3 Finnish; anything else reads in English.
std::string TextIn(std::string_view role, int language);
// Puts the values in place of "{1}", "{2}", ... in order.
std::string Fill(std::string text, const std::vector<std::string>& values);

// Every role the editor shows (for the tests that look for a missing translation).
std::vector<std::string> Roles();

}  // namespace editor
