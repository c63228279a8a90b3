// The player-selection scene's own texts, by role, in English, Spanish and Finnish.
#pragma once

#include <string>
#include <string_view>

namespace picker {

// The text of a role in the scene's language (the settings' language; 0, not chosen yet, reads in English).
std::string Text(std::string_view role);
std::string TextIn(std::string_view role, int language);
// The scene's language: 0 not chosen yet, 1 English, 2 Spanish, 3 Finnish.
int Language();

}  // namespace picker
