#include "editor/EditorTexts.hpp"

#include "playerselect/Languages.hpp"

namespace editor {

namespace {

// The editor's texts, in the game's translation files (data/lang/<code>.po) under these roles. "{1}", "{2}" are
// filled in by the caller: a file name, a path, a number.
constexpr const char* kRoles[] = {
    "editor.type.0",  "editor.type.1",  "editor.type.2",   "editor.save",      "editor.play",
    "editor.grid",    "editor.width",   "editor.depth",    "editor.info",      "editor.hello",
    "editor.saved",   "editor.failed",  "editor.empty",    "editor.toolarge",  "editor.nonames",
    "editor.gridmax", "editor.gridmin", "editor.layermax", "editor.savefirst", "editor.reopened",
};

}  // namespace

std::string TextIn(std::string_view role, int language) { return lang::TextIn(role, language); }

std::string Text(std::string_view role) { return lang::Text(role); }

std::string Fill(std::string text, const std::vector<std::string>& values) {
  for (size_t i = 0; i < values.size(); ++i) {
    const std::string mark = "{" + std::to_string(i + 1) + "}";
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + values[i].size()))
      text.replace(at, mark.size(), values[i]);
  }
  return text;
}

std::vector<std::string> Roles() { return {std::begin(kRoles), std::end(kRoles)}; }

}  // namespace editor
