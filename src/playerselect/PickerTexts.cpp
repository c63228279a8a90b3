/*
 * Answers text lookups for the player picker from a table built into the program, without reading
 * a file. Language() takes the language number from the game settings, and Text passes it to
 * TextIn, which finds the role's row and picks the column.
 */
#include "playerselect/PickerTexts.hpp"

#include <array>

#include "playerselect/Ref.hpp"
#include "progress/GameSettings.hpp"

namespace picker {

namespace {

constexpr size_t kLanguageSetting = 4;

struct Entry {
  const char* role;
  std::array<const char*, 3> text;  // English, Spanish, Finnish
};

// Searched from the top, so the first row with a role wins. Each row needs all three texts: a
// column left out would be a null pointer, which TextIn cannot turn into a string.
constexpr Entry kTexts[] = {
    {"picker.title", {"Who is playing?", "¿Quién juega?", "Kuka pelaa?"}},
    {"picker.name.heading", {"What is your name?", "¿Cómo te llamas?", "Mikä sinun nimesi on?"}},
    {"picker.name.placeholder", {"Type your name", "Escribe tu nombre", "Kirjoita nimesi"}},
    {"picker.name.empty", {"Type your name first!", "¡Primero escribe tu nombre!", "Kirjoita ensin nimesi!"}},
    {"picker.name.letters",
     {"Please use letters and numbers in a name.", "Usa letras y números en el nombre, por favor.",
      "Käytä nimessä kirjaimia ja numeroita."}},
    {"picker.name.long",
     {"That name is a bit long. Try one with 30 letters or fewer!",
      "Ese nombre es un poco largo. ¡Prueba uno de 30 letras o menos!",
      "Nimi on vähän pitkä. Kokeile enintään 30 kirjaimen nimeä!"}},
    {"picker.name.taken",
     {"That name is already in the list. Tap it there!", "Ese nombre ya está en la lista. ¡Tócalo allí!",
      "Tämä nimi on jo listassa. Napauta sitä siellä!"}},
    {"picker.name.notmade",
     {"That name did not work. Please try another one.", "Ese nombre no funcionó. Prueba otro, por favor.",
      "Nimi ei toiminut. Kokeile toista nimeä."}},
    {"picker.options.question",
     {"Take this player off the list?", "¿Quitar a este jugador de la lista?", "Poistetaanko pelaaja listalta?"}},
    {"picker.options.remove", {"Remove", "Quitar", "Poista"}},
    {"picker.options.back", {"Back", "Volver", "Takaisin"}},
    {"loading", {"Loading...", "Cargando...", "Lataa..."}},
};

}  // namespace

// Gives 0 while there are no settings or the stored number is outside 0 to 3; TextIn reads 0 as
// English.
int Language() {
  GameSettings* s = Ref::settings.get();
  const int l = s ? s->settings[kLanguageSetting] : 0;
  return l >= 0 && l <= 3 ? l : 0;
}

std::string TextIn(std::string_view role, int language) {
  // Language 2 takes column 1 and 3 takes column 2; any other number takes column 0, so the index
  // stays inside the row.
  const size_t column = language == 2 ? 1 : language == 3 ? 2 : 0;
  for (const Entry& e : kTexts)
    if (role == e.role) return e.text[column];
  return std::string(role);
}

std::string Text(std::string_view role) { return TextIn(role, Language()); }

}  // namespace picker
