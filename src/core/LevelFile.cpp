#include "core/LevelFile.hpp"

#include <algorithm>

namespace LevelFile {

namespace {

constexpr size_t kDigits = 3;       // width of every number in the file
constexpr size_t kBlockWidth = 12;  // piece id and three rotations
constexpr size_t kHeaderWidth = 15;

// A line as the file holds it, without a carriage return left over from a CRLF line end.
std::string_view StripLineEnd(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// Three decimal digits at `pos`, or -1 when cut short or not digits (a minus sign included).
int ParseNumber(std::string_view line, size_t pos) {
  if (pos > line.size() || line.size() - pos < kDigits) return -1;
  int value = 0;
  for (size_t i = pos; i < pos + kDigits; ++i) {
    const char c = line[i];
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

Matrix MakeMatrix(int layers, int gridX, int gridZ) {
  layers = std::max(layers, 0);
  gridX = std::max(gridX, 0);
  gridZ = std::max(gridZ, 0);
  return Matrix(layers, std::vector<std::vector<Cell>>(gridX, std::vector<Cell>(gridZ, Cell{})));
}

Header ParseHeader(std::string_view line) {
  line = StripLineEnd(line);
  if (line.size() < kHeaderWidth) {
    throw FormatError("level header too short: '" + std::string(line) + "'");
  }
  int fields[5];
  for (size_t i = 0; i < 5; ++i) {
    fields[i] = ParseNumber(line, i * kDigits);
    if (fields[i] < 0) throw FormatError("level header not a number: '" + std::string(line) + "'");
  }
  Header h{fields[0], fields[1], fields[2], fields[3], fields[4]};
  // Checked before the matrix is allocated: a 999 x 999 x 999 header would ask for gigabytes.
  if (h.layers < 1 || h.layers > kMaxLayers) {
    throw FormatError("level header gives " + std::to_string(h.layers) + " layers (1 to " + std::to_string(kMaxLayers) +
                      " allowed)");
  }
  if (h.gridX < 1 || h.gridX > kMaxGridSide || h.gridZ < 1 || h.gridZ > kMaxGridSide) {
    throw FormatError("level header gives a grid of " + std::to_string(h.gridX) + " x " + std::to_string(h.gridZ) +
                      " (1 to " + std::to_string(kMaxGridSide) + " a side allowed)");
  }
  return h;
}

std::array<int, 4> ParseBlock(std::string_view line, size_t pos) {
  std::array<int, 4> block{};
  for (size_t i = 0; i < 4; ++i) {
    block[i] = ParseNumber(line, pos + i * kDigits);
    if (block[i] < 0) {
      const bool cutShort = pos + i * kDigits > line.size() || line.size() - (pos + i * kDigits) < kDigits;
      throw FormatError(cutShort ? "block cut short" : "block is not a number");
    }
  }
  return block;
}

Level Read(const std::vector<std::string>& lines, const std::function<void(const std::string& reason)>& onBlockError) {
  if (lines.size() < 2) throw FormatError("level file has no header line");
  Level level;
  level.header = ParseHeader(lines[1]);
  const Header& h = level.header;
  level.target = MakeMatrix(h.layers, h.gridX, h.gridZ);

  auto fail = [&](const std::string& reason) {
    ++level.blockErrors;
    if (onBlockError) onBlockError(reason);
  };

  int layer = 0;
  int row = 0;
  for (size_t i = 2; i < lines.size(); ++i) {
    const std::string_view line = StripLineEnd(lines[i]);
    if (line == kLayerSeparator) {
      ++layer;
      row = 0;
      continue;
    }
    if (line == kEndOfFile) {
      level.sawEndMarker = true;
      break;
    }
    if (line.empty()) continue;  // a blank line is no row
    // Every block keeps its own place in the line: a failed block still counts, so the blocks after it
    // land at their own z and not one cell too low.
    int b = 0;
    for (size_t p = 0; p < line.size(); p += kBlockWidth, ++b) {
      auto where = [&] {
        return " (layer " + std::to_string(layer + 1) + ", x " + std::to_string(row) + ", z " + std::to_string(b) +
               ", line " + std::to_string(i) + ")";
      };
      if (layer >= h.layers || row >= h.gridX || b >= h.gridZ) {
        fail("block outside the level's sizes" + where());
        continue;
      }
      try {
        const std::array<int, 4> block = ParseBlock(line, p);
        Cell& cell = level.target[layer][row][b];
        std::copy(block.begin(), block.end(), cell.begin());
      } catch (const FormatError& e) {
        fail(e.what() + where());
      }
    }
    ++row;
  }
  for (const auto& layerCells : level.target)
    for (const auto& rowCells : layerCells)
      for (const Cell& cell : rowCells) level.pieceCells += cell[0] != 0;
  return level;
}

std::string Pad(int number) {
  const char* padding = number <= 9 ? "00" : number <= 99 ? "0" : "";
  return padding + std::to_string(number);
}

std::vector<std::string> Write(int gameMode, int accuracy, const Matrix& model, int pieceCount) {
  const int layers = static_cast<int>(model.size());
  const int gridX = layers > 0 ? static_cast<int>(model[0].size()) : 0;
  const int gridZ = gridX > 0 ? static_cast<int>(model[0][0].size()) : 0;
  // A number of four digits, or a padded minus sign, shifts every later field of its line when read back.
  auto field = [](int n, const char* what) {
    if (n < 0 || n > 999) {
      throw FormatError(std::string("a level cannot hold ") + what + " " + std::to_string(n) + " (0 to 999)");
    }
    return Pad(n);
  };

  std::vector<std::string> lines;
  lines.push_back(kFirstLine + std::to_string(gameMode));
  lines.push_back(field(accuracy, "an accuracy of") + field(layers, "a layer count of") + field(gridX, "a width of") +
                  field(gridZ, "a depth of") + field(pieceCount, "a piece count of"));
  for (const auto& layer : model) {
    for (const auto& row : layer) {
      std::string line;
      line.reserve(row.size() * kBlockWidth);
      for (const Cell& cell : row) {
        for (int e = 0; e < 4; ++e) line += field(cell[e], "a cell value of");
      }
      lines.push_back(std::move(line));
    }
    lines.push_back(kLayerSeparator);
  }
  lines.push_back(kEndOfFile);
  return lines;
}

}  // namespace LevelFile
