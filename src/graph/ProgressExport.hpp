// The players' progress for the adults, written where they ask: for every player a CSV file a spreadsheet opens,
// one for all players together, and the graph of each exercise type as a PNG picture. Nothing leaves the device
// and nothing is overwritten: each export goes into a new folder of its own inside the folder given.
//
// A player's file "<NAME>.csv" (UTF-8, comma-separated, a header row) has three kinds of rows, told apart by the
// first column:
//   type   one row per exercise type: its skill level (rank + 1), the rise counter, wins, failures, seconds,
//          pieces and mistakes as the skill file counts them;
//   rank   one row per exercise type and rank played: the seconds played at that rank (skill file), and the wins
//          and failures recorded there (results log);
//   level  one row per level in the results log: its exercise type, rank, level, result and its place in the log
//          (1 is the newest of its exercise type and rank; the log keeps no dates).
// "all-players.csv" has one row per player and exercise type with the type row's numbers and the stars, and says
// "no progress" with the reason for a player whose skill file is missing or cannot be read.
#pragma once

#include <string>
#include <vector>

#include "graph/GraphData.hpp"

namespace progress_export {

struct Result {
  bool ok = false;
  std::string folder;   // the folder written
  std::string message;  // what went wrong (English, for the command line and the log)
  int players = 0;
  std::vector<std::string> files;  // written, relative to `folder`
};

// The results log's records of one player: exercise type, rank, level name, won, place in its section.
struct LogRecord {
  int type = 0, rank = 0;
  std::string level;
  bool won = false;
  int place = 0;
};
std::vector<LogRecord> ReadResultsLog(const std::string& dataFolder, const std::string& player);

// The CSV text of one player, and of all players.
std::string PlayerCsv(const graph::PlayerProgress& p, const std::vector<LogRecord>& log);
std::string AllPlayersCsv(const std::vector<graph::PlayerProgress>& players);
// A cell as a spreadsheet reads it safely: quoted when needed, and a text that would start a formula is kept text.
std::string Cell(const std::string& text);

// The graph of one exercise type for all players (or of one player for all types when `player` is given), as RGBA
// pixels rows top to bottom.
std::vector<uint8_t> PaintGraph(const graph::GraphTable& table, const std::string& title, int width, int height,
                                int language);

// Writes every player of `dataFolder` into a new folder inside `into` (made when missing). The texts of the
// pictures in the given language.
Result ExportAll(const std::string& dataFolder, const std::string& into, int language);
// The adult's documents folder (or the home folder), for the export button.
std::string DefaultFolder();

}  // namespace progress_export
