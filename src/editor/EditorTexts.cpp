#include "editor/EditorTexts.hpp"

#include <array>

#include "core/Data.hpp"
#include "progress/GameSettings.hpp"

namespace editor {

namespace {

constexpr size_t kLanguageSetting = 4;  // the settings' language value: 1 English, 2 Spanish, 3 Finnish

struct Entry {
  const char* role;
  std::array<const char*, 3> text;  // English, Spanish, Finnish
};

// "{1}", "{2}" are filled in by the caller: a file name, a path, a number.
constexpr Entry kTexts[] = {
    {"editor.type.0", {"Building", "Construcción", "Rakentaminen"}},
    {"editor.type.1", {"Symmetry", "Simetría", "Symmetria"}},
    {"editor.type.2", {"Deconstruction", "Deconstrucción", "Purkaminen"}},
    {"editor.save", {"Save level", "Guardar nivel", "Tallenna taso"}},
    {"editor.play", {"Play it", "Jugar", "Pelaa"}},
    {"editor.grid", {"Grid", "Cuadrícula", "Ruudukko"}},
    {"editor.width", {"Width", "Ancho", "Leveys"}},
    {"editor.depth", {"Depth", "Fondo", "Syvyys"}},
    {"editor.info", {"Blocks: {1}\nLayer {2} of {3}", "Bloques: {1}\nCapa {2} de {3}", "Palikoita: {1}\nKerros {2}/{3}"}},
    {"editor.hello",
     {"Tap the tiles to build a model, then save it as a level.",
      "Toca las casillas para construir un modelo y guárdalo como nivel.",
      "Rakenna malli napauttamalla ruutuja ja tallenna se tasoksi."}},
    {"editor.saved", {"Saved as {1}\n{2}", "Guardado como {1}\n{2}", "Tallennettu nimellä {1}\n{2}"}},
    {"editor.failed",
     {"Could not save the level: {1}", "No se pudo guardar el nivel: {1}", "Tasoa ei voitu tallentaa: {1}"}},
    {"editor.empty",
     {"Put some blocks on the grid first.", "Primero pon algunos bloques en la cuadrícula.",
      "Laita ensin palikoita ruudukkoon."}},
    {"editor.toolarge",
     {"This model is too large to save: at most 15 × 15 cells, 15 layers and 999 blocks.",
      "Este modelo es demasiado grande para guardarlo: como máximo 15 × 15 casillas, 15 capas y 999 bloques.",
      "Malli on liian suuri tallennettavaksi: enintään 15 × 15 ruutua, 15 kerrosta ja 999 palikkaa."}},
    {"editor.nonames",
     {"There is no free name left for a new level in {1}.", "No queda ningún nombre libre para un nivel nuevo en {1}.",
      "Kansiossa {1} ei ole enää vapaata nimeä uudelle tasolle."}},
    {"editor.gridmax",
     {"The grid is as big as it can be (15 × 15).", "La cuadrícula ya es lo más grande posible (15 × 15).",
      "Ruudukko on jo suurimmillaan (15 × 15)."}},
    {"editor.gridmin",
     {"The grid is as small as it can be.", "La cuadrícula ya es lo más pequeña posible.",
      "Ruudukko on jo pienimmillään."}},
    {"editor.layermax",
     {"A level has at most 15 layers.", "Un nivel tiene como máximo 15 capas.",
      "Tasossa voi olla enintään 15 kerrosta."}},
    {"editor.savefirst",
     {"Save the level first, then play it.", "Primero guarda el nivel y luego juégalo.",
      "Tallenna taso ensin ja pelaa sitten."}},
};

int CurrentLanguage() {
  if (auto* s = Data::settings.get()) return s->settings[kLanguageSetting];
  return 1;
}

}  // namespace

std::string TextIn(std::string_view role, int language) {
  const size_t column = language == 2 ? 1 : language == 3 ? 2 : 0;
  for (const Entry& e : kTexts)
    if (role == e.role) return e.text[column];
  return std::string(role);
}

std::string Text(std::string_view role) { return TextIn(role, CurrentLanguage()); }

std::string Fill(std::string text, const std::vector<std::string>& values) {
  for (size_t i = 0; i < values.size(); ++i) {
    const std::string mark = "{" + std::to_string(i + 1) + "}";
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + values[i].size()))
      text.replace(at, mark.size(), values[i]);
  }
  return text;
}

std::vector<std::string> Roles() {
  std::vector<std::string> out;
  for (const Entry& e : kTexts) out.emplace_back(e.role);
  return out;
}

}  // namespace editor
