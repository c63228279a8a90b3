// The level file format: the one reader and writer of level text, shared by the game (ReadTextFile),
// the level editor's writer and the level tools.
//
//   GameMode:<type>
//   AAALLLXXXZZZPPP                       accuracy, layers, grid x, grid z, pieces (3 digits each)
//   <gridX lines of gridZ 12-char blocks>  per layer, lowest first: piece id, rot y, rot x, rot z
//   -------------------layerChange------------------
//   ...
//   End_of_File
#pragma once

#include <array>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace LevelFile {

inline constexpr const char* kLayerSeparator = "-------------------layerChange------------------";
inline constexpr const char* kEndOfFile = "End_of_File";
inline constexpr const char* kFirstLine = "GameMode:";
// The largest level the game accepts; a header beyond it is a reading error before anything is allocated.
// 15 is the widest grid the level editor makes, and a model as tall as the grid is wide; a 15 x 15 x 15
// level is already far more than a child builds in one sitting.
inline constexpr int kMaxGridSide = 15;
inline constexpr int kMaxLayers = 15;

struct FormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

using Cell = std::array<int, 5>;  // piece id, rotation y, x, z, spare
// [layer][x][z]
using Matrix = std::vector<std::vector<std::vector<Cell>>>;

Matrix MakeMatrix(int layers, int gridX, int gridZ);  // all cells zero

struct Header {
  int accuracy = 0, layers = 0, gridX = 0, gridZ = 0, pieces = 0;
};

// Header line: five 3-digit fields. Throws FormatError for a short line, non-digits, 0 layers or a 0 side,
// or sizes beyond the limits above.
Header ParseHeader(std::string_view line);

// The four 3-digit numbers of the block at `pos` in a cell line. Throws FormatError when cut short or not digits.
std::array<int, 4> ParseBlock(std::string_view line, size_t pos);

struct Level {
  Header header;
  Matrix target;  // header.layers x gridX x gridZ
  bool sawEndMarker = false;
  int blockErrors = 0;
  int pieceCells = 0;  // cells of the target that hold a piece, as read (the header's count may say otherwise)
};

// Reads the lines of a level file (line 0 is ignored, line 1 is the header). Throws FormatError when the
// header is missing or unreadable. A failure inside one block (cut short, not a number, outside the header's
// sizes) calls onBlockError with a reason, and reading goes on with the next block, which is stored at the
// next z (a failed block still takes its place in the line). Blank lines between the header and the end marker
// are passed over, as line ends are, so a stray empty line inside a layer does not shift its rows.
Level Read(const std::vector<std::string>& lines,
           const std::function<void(const std::string& reason)>& onBlockError = {});

// The number as the level text writes it: "00" before numbers up to 9 (negative too), "0" before 10-99,
// nothing before 100 and more. Pad(7) == "007", Pad(42) == "042", Pad(-3) == "00-3".
std::string Pad(int number);

// The text of a level, one string per line (without line ends), ending with the end marker. Throws FormatError
// for a number the three-digit fields cannot hold (below 0 or above 999, such as the piece count of a model of
// more than 999 blocks), rather than writing a file the reader would misread.
std::vector<std::string> Write(int gameMode, int accuracy, const Matrix& model, int pieceCount);

}  // namespace LevelFile
