// The level text reader and writer shared by the game, the editor and the level tools.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/LevelFile.hpp"

namespace {

const std::string kSep = LevelFile::kLayerSeparator;
const std::string kEmpty = "000000000000";
const std::string kBlock = "002000000000";

// The two-layer example level: 2 x 3 grid, 3 pieces, accuracy 1; (0,0) and (1,1) on layer 1, (0,0) on layer 2.
std::vector<std::string> ExampleLines() {
  return {"GameMode:0", "001002002003003",        kBlock + kEmpty + kEmpty, kEmpty + kBlock + kEmpty,
          kSep,         kBlock + kEmpty + kEmpty, kEmpty + kEmpty + kEmpty, kSep,
          "End_of_File"};
}

LevelFile::Matrix ExampleMatrix() {
  LevelFile::Matrix m = LevelFile::MakeMatrix(2, 2, 3);
  m[0][0][0][0] = 2;
  m[0][1][1][0] = 2;
  m[1][0][0][0] = 2;
  return m;
}

std::vector<std::string> Errors(const std::vector<std::string>& lines, LevelFile::Level* out = nullptr) {
  std::vector<std::string> reasons;
  LevelFile::Level level = LevelFile::Read(lines, [&](const std::string& r) { reasons.push_back(r); });
  EXPECT_EQ(level.blockErrors, static_cast<int>(reasons.size()));
  if (out) *out = level;
  return reasons;
}

TEST(LevelFile, WriterProducesTheExampleAndReaderReadsItBack) {
  EXPECT_EQ(LevelFile::Write(0, 1, ExampleMatrix(), 3), ExampleLines());

  LevelFile::Level level;
  EXPECT_TRUE(Errors(ExampleLines(), &level).empty());
  EXPECT_TRUE(level.sawEndMarker);
  EXPECT_EQ(level.header.accuracy, 1);
  EXPECT_EQ(level.header.layers, 2);
  EXPECT_EQ(level.header.gridX, 2);
  EXPECT_EQ(level.header.gridZ, 3);
  EXPECT_EQ(level.header.pieces, 3);
  EXPECT_EQ(level.target, ExampleMatrix());
}

TEST(LevelFile, RotationsAndLargeNumbersSurviveARoundTrip) {
  LevelFile::Matrix m = LevelFile::MakeMatrix(1, 1, 2);
  m[0][0][1] = {2, 90, 180, 270, 0};  // the spare element is neither written nor read
  const auto lines = LevelFile::Write(2, 100, m, 1);
  EXPECT_EQ(lines[0], "GameMode:2");
  EXPECT_EQ(lines[1], "100001001002001");
  EXPECT_EQ(lines[2], kEmpty + "002090180270");
  EXPECT_EQ(LevelFile::Read(lines).target, m);
}

TEST(LevelFile, NumbersTheFieldsCannotHoldAreNotWritten) {
  LevelFile::Matrix m = LevelFile::MakeMatrix(1, 1, 1);
  EXPECT_THROW(LevelFile::Write(0, 1, m, 1000), LevelFile::FormatError);  // e.g. a 10 x 10 x 10 full model
  EXPECT_THROW(LevelFile::Write(0, -1, m, 0), LevelFile::FormatError);
  m[0][0][0][0] = -2;
  EXPECT_THROW(LevelFile::Write(0, 1, m, 1), LevelFile::FormatError);
  m[0][0][0][0] = 999;
  EXPECT_EQ(LevelFile::Write(0, 999, m, 999)[1], "999001001001999");
}

TEST(LevelFile, PadFollowsTheEditorRule) {
  const std::pair<int, const char*> cases[] = {{0, "000"},   {9, "009"},   {10, "010"},  {99, "099"},
                                               {100, "100"}, {999, "999"}, {-3, "00-3"}, {-42, "00-42"}};
  for (const auto& [n, text] : cases) EXPECT_EQ(LevelFile::Pad(n), text) << n;
}

TEST(LevelFile, UnreadableHeadersAreRejectedBeforeAnythingIsAllocated) {
  const char* bad[] = {
      "",                 // a blank line where the header belongs
      "00100200200",      // cut short
      "001002002003",     // four fields only
      "001 02002003003",  // a blank inside a field
      "0010020020030x3",  // not digits
      "001-02002003003",  // a minus sign
      "001000002003003",  // no layers
      "001002000003003",  // no width
      "001002002000003",  // no depth
      "001016002003003",  // more layers than the game takes
      "001002016003003",  // wider than the game takes
      "001002003016003",  // deeper than the game takes
      "999999999999999",  // the size that would ask for gigabytes
  };
  for (const char* header : bad) {
    EXPECT_THROW(LevelFile::ParseHeader(header), LevelFile::FormatError) << "'" << header << "'";
    EXPECT_THROW(LevelFile::Read({"GameMode:0", header, kSep, "End_of_File"}), LevelFile::FormatError) << header;
  }
  EXPECT_THROW(LevelFile::Read({}), LevelFile::FormatError);
  EXPECT_THROW(LevelFile::Read({"001002002003003"}), LevelFile::FormatError);  // header on line 0 is not read
}

TEST(LevelFile, LargestLevelAndLoneHeaderAreRead) {
  const LevelFile::Header h = LevelFile::ParseHeader("000015015015999\r");
  EXPECT_EQ(h.layers, 15);
  EXPECT_EQ(h.gridX, 15);
  EXPECT_EQ(h.gridZ, 15);
  EXPECT_EQ(h.pieces, 999);  // the piece count is carried as given

  LevelFile::Level level;
  EXPECT_TRUE(Errors({"anything at all", "001001001001000"}, &level).empty());
  EXPECT_FALSE(level.sawEndMarker);
  EXPECT_EQ(level.target, LevelFile::MakeMatrix(1, 1, 1));
}

TEST(LevelFile, CrlfLineEndsReadLikeLf) {
  std::vector<std::string> lines = ExampleLines();
  for (auto& l : lines) l += "\r";
  LevelFile::Level level;
  EXPECT_TRUE(Errors(lines, &level).empty());
  EXPECT_TRUE(level.sawEndMarker);
  EXPECT_EQ(level.target, ExampleMatrix());
}

TEST(LevelFile, WalkStopsAtTheEndMarkerOrTheLastLine) {
  std::vector<std::string> lines = ExampleLines();
  lines.push_back("garbage that is never read");
  lines.push_back(kBlock + kBlock + kBlock);
  EXPECT_TRUE(Errors(lines).empty());

  std::vector<std::string> noMarker = ExampleLines();
  noMarker.pop_back();
  LevelFile::Level level;
  EXPECT_TRUE(Errors(noMarker, &level).empty());
  EXPECT_FALSE(level.sawEndMarker);
  EXPECT_EQ(level.target, ExampleMatrix());
}

TEST(LevelFile, FailedBlocksAreReportedAndLaterBlocksKeepTheirPlace) {
  struct Case {
    const char* what;
    std::string line;  // replaces layer 1, row 0
    int errors;
    LevelFile::Cell z0, z1, z2;
  };
  const LevelFile::Cell e{}, p{2, 0, 0, 0, 0};
  const Case cases[] = {
      {"short line leaves the rest empty", kBlock, 0, p, e, e},
      {"bad middle block: the last stays at z 2", kBlock + "00x000000000" + kBlock, 1, p, e, p},
      {"minus sign in a block", "-02000000000" + kEmpty + kBlock, 1, e, e, p},
      {"block cut short at the line end", kBlock + kBlock + "002000", 1, p, p, e},
      {"extra blocks beyond the depth", kBlock + kBlock + kBlock + kBlock + kBlock, 2, p, p, p},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = ExampleLines();
    lines[2] = c.line;
    LevelFile::Level level;
    const auto reasons = Errors(lines, &level);
    EXPECT_EQ(static_cast<int>(reasons.size()), c.errors) << c.what;
    EXPECT_EQ(level.target[0][0][0], c.z0) << c.what;
    EXPECT_EQ(level.target[0][0][1], c.z1) << c.what;
    EXPECT_EQ(level.target[0][0][2], c.z2) << c.what;
    EXPECT_EQ(level.target[0][1][1], p) << c.what;  // the next row is untouched
  }
}

// A blank line inside a layer is no row: the rows after it keep their x (with CRLF line ends too).
TEST(LevelFile, BlankLinesBetweenRowsArePassedOver) {
  for (const char* end : {"", "\r"}) {
    std::vector<std::string> lines = ExampleLines();
    lines.insert(lines.begin() + 3, "");      // between the rows of layer 1
    lines.insert(lines.begin() + 6, "");      // right after the separator
    lines.insert(lines.end() - 1, "");        // before the end marker
    for (auto& l : lines) l += end;
    LevelFile::Level level;
    EXPECT_TRUE(Errors(lines, &level).empty());
    EXPECT_EQ(level.target, ExampleMatrix());
    EXPECT_TRUE(level.sawEndMarker);
  }
}

// The pieces are counted from the cells as read, whatever the header says.
TEST(LevelFile, PieceCellsCountTheCellsNotTheHeader) {
  const std::pair<const char*, int> cases[] = {{"001002002003003", 3}, {"001002002003005", 3}, {"001002002003000", 3}};
  for (const auto& [header, cells] : cases) {
    std::vector<std::string> lines = ExampleLines();
    lines[1] = header;
    const LevelFile::Level level = LevelFile::Read(lines);
    EXPECT_EQ(level.pieceCells, cells) << header;
    EXPECT_EQ(level.header.pieces, std::stoi(std::string(header).substr(12))) << header;  // carried as given
  }
  std::vector<std::string> lines = ExampleLines();
  lines[6] = kBlock + kBlock + "00x000000000";  // a failed block adds nothing
  EXPECT_EQ(LevelFile::Read(lines).pieceCells, 5);
}

TEST(LevelFile, RowsAndLayersBeyondTheHeaderFailBlockByBlock) {
  std::vector<std::string> lines = ExampleLines();
  lines.insert(lines.begin() + 4, kBlock + kBlock);         // a third row in a 2-row layer
  lines.insert(lines.end() - 1, kBlock + kBlock + kBlock);  // a third layer in a 2-layer level
  lines.insert(lines.end() - 1, kSep);
  LevelFile::Level level;
  const auto reasons = Errors(lines, &level);
  ASSERT_EQ(reasons.size(), 5u);
  EXPECT_NE(reasons[0].find("outside"), std::string::npos);
  EXPECT_NE(reasons[2].find("layer 3"), std::string::npos);
  EXPECT_EQ(level.target, ExampleMatrix());  // what was inside the sizes is read as it was
}

// Damaged files of every kind: the reader either rejects the header or reads a level of the header's sizes,
// and never reads or writes outside its matrix (run under the address sanitizer to see the difference).
TEST(LevelFile, DamagedFilesNeverBreakTheReader) {
  uint64_t state = 12345;
  auto next = [&](uint64_t n) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<size_t>((state >> 33) % n);
  };
  const std::string alphabet = "0123456789-\r\n x";
  for (int round = 0; round < 3000; ++round) {
    std::vector<std::string> lines = ExampleLines();
    for (int edits = 1 + static_cast<int>(next(6)); edits > 0; --edits) {
      std::string& line = lines[next(lines.size())];
      switch (next(4)) {
        case 0:
          if (!line.empty()) line[next(line.size())] = alphabet[next(alphabet.size())];
          break;
        case 1:
          line = line.substr(0, next(line.size() + 1));
          break;
        case 2:
          line += line;
          break;
        default:
          lines.insert(lines.begin() + static_cast<long>(next(lines.size() + 1)), lines[next(lines.size())]);
      }
    }
    try {
      const LevelFile::Level level = LevelFile::Read(lines, [](const std::string&) {});
      ASSERT_EQ(static_cast<int>(level.target.size()), level.header.layers);
      ASSERT_EQ(static_cast<int>(level.target[0].size()), level.header.gridX);
      ASSERT_EQ(static_cast<int>(level.target[0][0].size()), level.header.gridZ);
    } catch (const LevelFile::FormatError&) {
    }
  }
}

}  // namespace
