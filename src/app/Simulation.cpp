// Simulated children played through the real game: the building scene, the level chooser, the player's files
// and the rise rule are the game's own; only the hands are the autoplayer's, with a profile's skill and pace.
#include "app/Simulation.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "app/App.hpp"
#include "app/PlayInput.hpp"
#include "core/Data.hpp"
#include "guidance/HintSystem.hpp"
#include "platform/Log.hpp"
#include "platform/Platform.hpp"
#include "platform/render/Font.hpp"
#include "platform/render/Png.hpp"
#include "progress/PlayerInfo.hpp"
#include "scenes/GameScenes.hpp"

namespace app {

namespace {

namespace fs = std::filesystem;

constexpr int kScreenW = 1280, kScreenH = 720;  // the simulated child's tablet
// Frames a level may take at most before the run is given up as stuck: ten minutes of game time.
constexpr int kFramesPerLevelCap = 60 * 600;
// The rise rule's thresholds, as the player record applies them: at most one mistake in six pieces, and less
// than one and a half seconds a piece.
constexpr double kRiseMistakeShare = 1.0 / 6.0;
constexpr double kRiseSecondsPerPiece = 1.5;
constexpr int kMaxRank = 5;

// Reads the whole word as a finite number or throws. "0.5x" uses 3 of its 4 characters and is
// refused; when stod throws, `used` goes back to 0, which differs from the length of any word that
// is not empty. The words come from `>>`, which yields no empty ones.
double ParseNumber(const std::string& word, const std::string& where, const char* column) {
  size_t used = 0;
  double v = 0;
  try {
    v = std::stod(word, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != word.size() || !std::isfinite(v))
    throw std::runtime_error(where + ": " + column + " must be a number (\"" + word + "\")");
  return v;
}

// The name is later written without quotes into the CSV and into the cells of the summary table,
// so a comma, a blank or a '|' must not get in. The cast to unsigned char matters: isalnum is
// undefined for negative char values.
bool IsName(const std::string& s) {
  if (s.empty() || s.size() > 30) return false;
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isalnum(c) || c == '-'; });
}

std::string RelativeLevelFile(const std::string& filePath) {
  // ".../<type>_level<rank>/level<n>.dat" -> "<type>_level<rank>/level<n>.dat", the same on every machine.
  const fs::path p(filePath);
  return (p.parent_path().filename() / p.filename()).generic_string();
}

}  // namespace

// ---- profiles ----

std::vector<ChildProfile> ParseProfiles(const std::string& text, const std::string& where) {
  // The names in the order of the file's columns after the profile's name. The index here is also
  // the index into v below, so a new or moved column changes this list, the range checks and the
  // copying into the profile together.
  static const char* kColumns[] = {"copy",  "symmetry", "deconstruction", "drop",  "pace",
                                   "spread", "early",   "look",           "fatigue"};
  std::vector<ChildProfile> out;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    // Reading by words also swallows the '\r' of a file with "\r\n" line ends, which the binary
    // read in ReadProfiles leaves in place.
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty()) continue;
    const std::string at = where + ", line " + std::to_string(lineNo);
    if (w.size() != 10) throw std::runtime_error(at + ": a profile has 10 columns (name " + kColumns[0] + " ... fatigue), not " + std::to_string(w.size()));
    if (!IsName(w[0])) throw std::runtime_error(at + ": a profile's name is one word of letters, digits and '-' (\"" + w[0] + "\")");
    for (const ChildProfile& p : out)
      if (p.name == w[0]) throw std::runtime_error(at + ": the profile \"" + w[0] + "\" is there twice");
    double v[9];
    for (int i = 0; i < 9; ++i) v[i] = ParseNumber(w[static_cast<size_t>(i) + 1], at, kColumns[i]);
    // These are copy, symmetry, deconstruction, drop, early and look. The comparisons can be this
    // plain because ParseNumber has refused NaN, which would pass both of them.
    for (int i : {0, 1, 2, 3, 6, 7})
      if (v[i] < 0 || v[i] > 1) throw std::runtime_error(at + ": " + kColumns[i] + " is a chance from 0 to 1");
    if (v[4] <= 0 || v[4] > 60) throw std::runtime_error(at + ": pace is seconds a tap, above 0 and at most 60");
    if (v[5] < 0 || v[5] > 60) throw std::runtime_error(at + ": spread is seconds, from 0 to 60");
    if (v[8] < 0 || v[8] > 1) throw std::runtime_error(at + ": fatigue is a chance from 0 to 1");
    ChildProfile p;
    p.name = w[0];
    p.child.skill = {v[0], v[1], v[2]};
    p.child.drop = v[3];
    p.child.pace = v[4];
    p.child.spread = v[5];
    p.child.earlyCheck = v[6];
    p.child.lookAround = v[7];
    p.child.fatigue = v[8];
    out.push_back(p);
  }
  // A file of nothing but comments and blank lines is an error, so a caller always gets at least
  // one profile.
  if (out.empty()) throw std::runtime_error(where + ": no profiles");
  return out;
}

std::vector<ChildProfile> ReadProfiles(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the profiles file '" + path + "'");
  std::ostringstream s;
  s << in.rdbuf();
  return ParseProfiles(s.str(), "profiles file '" + path + "'");
}

// ---- one child ----

SimulationRun SimulateChild(const ChildProfile& profile, uint32_t seed, int levels, const std::string& dataDir,
                            const std::string& levelsDir) {
  SimulationRun run;
  std::error_code ec;
  // Whatever the folder held is deleted, so dataDir must be a folder kept for this run alone.
  // Stored ranks of an earlier child would otherwise carry over, and RankTrack counts every child
  // as starting from rank 0.
  fs::remove_all(dataDir, ec);
  fs::create_directories(dataDir, ec);
  if (ec) {
    run.problem = "cannot make the data folder '" + dataDir + "': " + ec.message();
    return run;
  }
  sb::WorldConfig wc;
  wc.screenWidth = kScreenW;
  wc.screenHeight = kScreenH;
  wc.dataDir = dataDir;
  wc.levelsDir = levelsDir;
  wc.headless = true;
  // The same seed drives the world here and the autoplayer below, and it is written into each row,
  // where it tells apart the children of one profile.
  wc.seed = seed;
  sb::World world(wc, sb::MakeHeadlessBackend(kScreenW, kScreenH));
  scenes::RegisterGameScenes();

  std::string error;
  if (!scenes::StartPlayAs(profile.name, error)) {
    run.problem = error;
    return run;
  }
  AutoplayStyle style;
  style.child = profile.child;
  // Made after the world and therefore destroyed before it, on the early ways out of the loop too.
  std::unique_ptr<Driver> driver = MakeAutoplayer(levels, seed, style);
  LevelWatch watch;
  // The limit is one budget for the whole run, not a clock per level: 20 levels may take 720000
  // frames together, however they are shared out. It is a long long because 36000 times about
  // 60000 levels no longer fits a 32-bit int.
  const long long cap = static_cast<long long>(kFramesPerLevelCap) * std::max(1, levels);
  for (long long frame = 0; frame < cap && !driver->Finished(); ++frame) {
    driver->BeforeFrame(world);
    // The watch only keeps totals, so the end of a level shows as a difference between the counts
    // before and after the step. Both counts have to be taken before Step and Observe.
    const int endedBefore = watch.ended(), wonBefore = watch.won();
    if (!world.Step()) break;
    watch.Observe();
    if (watch.ended() == endedBefore) continue;
    // A level has just ended, and its result is saved: write down what the child played and where it stands.
    SimulatedLevel l;
    // The row is filled in the same frame in which the end was seen, because the values below are
    // the game's shared state and the next level will use them again. `rank` comes from the player
    // record's current rank, `rankAfter` from the rank stored for this exercise type, which the
    // rise rule may just have changed.
    l.profile = profile.name;
    l.seed = seed;
    // The count already includes the level that has just ended, so indices start at 1. RankTrack
    // relies on that, as it keeps index 0 for the state before any level.
    l.index = watch.ended();
    l.won = watch.won() > wonBefore;
    l.mistakes = Data::Mistakes;
    l.seconds = Data::hints ? Data::hints->time : 0.0;
    if (PlayerInfo* pI = Data::pI.get()) {
      l.exerciseType = pI->gameMode;
      l.rank = pI->rank;
      l.levelFile = RelativeLevelFile(pI->filePath);
      // The game mode is used as an index into the stored records, so it is checked first; for
      // other modes rankAfter keeps its default.
      if (pI->gameMode >= 0 && pI->gameMode < 3) l.rankAfter = pI->PlayerData[static_cast<size_t>(pI->gameMode)][0];
    }
    run.levels.push_back(l);
  }
  // Counted by the rows written, not by the driver's word, so a run cut short by the frame limit
  // or by the world stopping is reported with the number of levels it did reach.
  run.complete = static_cast<int>(run.levels.size()) >= levels;
  if (!run.complete && run.problem.empty())
    run.problem = "played " + std::to_string(run.levels.size()) + " of " + std::to_string(levels) + " levels";
  return run;
}

// ---- the CSV ----

std::string LevelsCsvHeader() {
  return "profile,seed,index,exercise_type,rank,level_file,result,mistakes,seconds,rank_after";
}

// The fields must stay in the order of LevelsCsvHeader. Nothing is quoted or escaped, which works
// as long as names and level files hold no commas. The line end is left to the caller.
std::string LevelsCsvLine(const SimulatedLevel& l) {
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.2f", l.seconds);
  return l.profile + "," + std::to_string(l.seed) + "," + std::to_string(l.index) + "," +
         std::to_string(l.exerciseType) + "," + std::to_string(l.rank) + "," + l.levelFile + "," +
         (l.won ? "won" : "failed") + "," + std::to_string(l.mistakes) + "," + seconds + "," +
         std::to_string(l.rankAfter);
}

std::string LevelsCsv(const std::vector<SimulatedLevel>& levels) {
  std::string out = LevelsCsvHeader() + "\n";
  for (const SimulatedLevel& l : levels) out += LevelsCsvLine(l) + "\n";
  return out;
}

// ---- the summary ----

int FitRank(const AutoplayStyle::Child& child, int exerciseType, int levelsPlayed) {
  // Wrong blocks per right one: (1 - p) / p; the rule counts a win when that is at most one sixth.
  if (child.pace >= kRiseSecondsPerPiece) return -1;
  // Stays -1 when no rank is within the child's reach; the summary table shows that as "none (0)".
  int fit = -1;
  for (int r = 0; r <= kMaxRank; ++r) {
    const double p = child.RightChance(exerciseType, r, levelsPlayed);
    // The limit of one sixth means p must be at least 6/7, about 0.857. With p = 0.86 the share is
    // 0.14 / 0.86 = 0.163 and the rank fits; with p = 0.85 it is 0.176 and does not. The test for
    // p > 0 avoids dividing by zero. The highest rank that passes wins, even if a lower one
    // failed.
    if (p > 0 && (1 - p) / p <= kRiseMistakeShare) fit = r;
  }
  return fit;
}

namespace {

// The stored rank of each exercise type after each level of one child's run (index 0 = before any level).
std::vector<std::array<int, 3>> RankTrack(const std::vector<const SimulatedLevel*>& run, int levelsEach) {
  // Each level changes the rank of its own type only, and the other two are carried on. If level 1
  // is a copy level ending at rank 1 and level 2 a symmetry level ending at rank 1, the track is
  // {0,0,0}, {1,0,0}, {1,1,0}. The rows must come in rising index order. A run that stopped early
  // repeats its last ranks up to levelsEach, so all tracks have the same length and can be
  // averaged.
  std::vector<std::array<int, 3>> track(static_cast<size_t>(levelsEach) + 1, {0, 0, 0});
  std::array<int, 3> now{0, 0, 0};
  size_t next = 0;
  for (int i = 1; i <= levelsEach; ++i) {
    while (next < run.size() && run[next]->index <= i) {
      const SimulatedLevel& l = *run[next++];
      if (l.exerciseType >= 0 && l.exerciseType < 3) now[static_cast<size_t>(l.exerciseType)] = l.rankAfter;
    }
    track[static_cast<size_t>(i)] = now;
  }
  return track;
}

using Runs = std::map<std::pair<std::string, uint32_t>, std::vector<const SimulatedLevel*>>;

// Groups the rows by child, one profile with one seed, keeping their order. The lists hold
// pointers into `levels`, so that vector must outlive the result and must not grow meanwhile.
Runs SplitRuns(const std::vector<SimulatedLevel>& levels) {
  Runs runs;
  for (const SimulatedLevel& l : levels) runs[{l.profile, l.seed}].push_back(&l);
  return runs;
}

// The highest index in any run, so one unfinished child does not shorten the tracks of the others.
// With no rows it is 0.
int LevelsEach(const std::vector<SimulatedLevel>& levels) {
  int most = 0;
  for (const SimulatedLevel& l : levels) most = std::max(most, l.index);
  return most;
}

}  // namespace

std::vector<ProfileSummary> Summarise(const std::vector<ChildProfile>& profiles,
                                      const std::vector<SimulatedLevel>& levels) {
  const Runs runs = SplitRuns(levels);
  const int levelsEach = LevelsEach(levels);
  std::vector<ProfileSummary> out;
  for (const ChildProfile& p : profiles) {
    ProfileSummary s;
    s.profile = p.name;
    s.levelsEach = levelsEach;
    for (int t = 0; t < 3; ++t) s.fitRank[t] = FitRank(p.child, t);
    int played = 0, won = 0;
    int typeCount[3]{};
    for (const auto& [key, run] : runs) {
      if (key.first != p.name) continue;
      ++s.seeds;
      const auto track = RankTrack(run, levelsEach);
      for (int t = 0; t < 3; ++t) {
        const auto ti = static_cast<size_t>(t);
        // finalRank and settledAfter are sums over the children until the division by the number
        // of seeds further down.
        s.finalRank[t] += track.back()[ti];
        // The last level after which the stored rank differs from the one before. Stored ranks 0,
        // 1, 1, 2, 2 change at levels 1 and 3, so this gives 3; a rank that never moves gives 0.
        // The level number counts the child's levels of all types, not only those of type t.
        int last = 0;
        for (int i = 1; i <= levelsEach; ++i)
          if (track[static_cast<size_t>(i)][ti] != track[static_cast<size_t>(i) - 1][ti]) last = i;
        s.settledAfter[t] += last;
      }
      // Starts again for each child, so failures at the end of one run do not join those at the
      // start of the next.
      int failRun = 0;
      for (const SimulatedLevel* l : run) {
        ++played;
        if (l->exerciseType >= 0 && l->exerciseType < 3) ++typeCount[l->exerciseType];
        if (l->won) {
          ++won;
          failRun = 0;
        } else {
          s.longestFailRun = std::max(s.longestFailRun, ++failRun);
        }
      }
    }
    // A profile without any rows keeps its place in the summary, and these checks keep it from
    // dividing by zero.
    if (s.seeds > 0)
      for (int t = 0; t < 3; ++t) {
        s.finalRank[t] /= s.seeds;
        s.settledAfter[t] /= s.seeds;
      }
    if (played > 0) {
      for (int t = 0; t < 3; ++t) s.share[t] = static_cast<double>(typeCount[t]) / played;
      s.winShare = static_cast<double>(won) / played;
    }
    out.push_back(s);
  }
  return out;
}

std::string SummaryTable(const std::vector<ProfileSummary>& summaries) {
  static const char* kTypes[] = {"copy", "symmetry", "deconstruction"};
  std::string out =
      "| profile | type | rank at the end (mean) | rank the rule aims at | settled after level (mean) | share of "
      "levels |\n|---|---|---|---|---|---|\n";
  char buf[256];
  for (const ProfileSummary& s : summaries)
    for (int t = 0; t < 3; ++t) {
      // The name stands only in the first of a profile's three rows. The string made by to_string
      // lives until the end of this whole call, so its c_str() is still valid while snprintf reads
      // it.
      std::snprintf(buf, sizeof buf, "| %s | %s | %.2f | %s | %.1f | %.0f%% |\n", t == 0 ? s.profile.c_str() : "",
                    kTypes[t], s.finalRank[t], s.fitRank[t] < 0 ? "none (0)" : std::to_string(s.fitRank[t]).c_str(),
                    s.settledAfter[t], s.share[t] * 100);
      out += buf;
    }
  out += "\n| profile | children | levels each | levels won | longest run of failed levels |\n|---|---|---|---|---|\n";
  for (const ProfileSummary& s : summaries) {
    std::snprintf(buf, sizeof buf, "| %s | %d | %d | %.0f%% | %d |\n", s.profile.c_str(), s.seeds, s.levelsEach,
                  s.winShare * 100, s.longestFailRun);
    out += buf;
  }
  return out;
}

// ---- the plot ----

namespace {

// A small picture in memory that starts as opaque white. All drawing ends in Blend, which drops
// points outside the picture, so the other methods need not clip for correctness.
struct Canvas {
  int w, h;
  std::vector<uint8_t> px;  // RGBA, rows top to bottom
  Canvas(int width, int height) : w(width), h(height), px(static_cast<size_t>(width * height * 4), 255) {}
  void Blend(int x, int y, sb::Color c, float a) {
    if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
    // The coverage asked for and the colour's own alpha are multiplied. Black at 0.5 over white
    // gives 255 * 0.5 = 127.5, rounded to 128. Only the three colour bytes are mixed; the fourth
    // stays at 255, so the picture remains opaque.
    a = std::min(1.0f, a * c.a);
    uint8_t* p = &px[static_cast<size_t>((y * w + x) * 4)];
    const float rgb[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>(std::lround(p[i] * (1 - a) + rgb[i] * 255 * a));
  }
  void Fill(int x0, int y0, int x1, int y1, sb::Color c) {
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(w, x1); ++x) Blend(x, y, c, 1);
  }
  // A line of the given width, smoothed at its edges.
  void Line(float x0, float y0, float x1, float y1, float width, sb::Color c) {
    const int minX = static_cast<int>(std::floor(std::min(x0, x1) - width)), maxX = static_cast<int>(std::ceil(std::max(x0, x1) + width));
    const int minY = static_cast<int>(std::floor(std::min(y0, y1) - width)), maxY = static_cast<int>(std::ceil(std::max(y0, y1) + width));
    const float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    for (int y = minY; y <= maxY; ++y)
      for (int x = minX; x <= maxX; ++x) {
        // The nearest point of the segment to this pixel, as a fraction of its length. Clamping to
        // 0..1 gives round ends, and a segment of no length becomes a dot instead of a division by
        // zero.
        float t = len2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / len2 : 0;
        t = std::clamp(t, 0.0f, 1.0f);
        const float ex = x0 + t * dx - x, ey = y0 + t * dy - y;
        const float d = std::sqrt(ex * ex + ey * ey);
        Blend(x, y, c, std::clamp(width * 0.5f + 0.5f - d, 0.0f, 1.0f));
      }
  }
  // Text with its left baseline... placed by its box: (x, y) the top left corner of the box, in canvas pixels.
  void Text(sb::text::Font* font, const std::string& s, float x, float y, int px, sb::Color c,
            sb::TextAnchor anchor = sb::TextAnchor::UpperLeft) {
    if (!font) return;
    sb::TextStyle style;
    style.fontSizePx = px;
    style.alignment = anchor;
    style.wrap = false;
    const sb::Vector2 size = font->Measure(s, style);
    float left = x;
    if (anchor == sb::TextAnchor::UpperRight || anchor == sb::TextAnchor::MiddleRight) left = x - size.x;
    if (anchor == sb::TextAnchor::UpperCenter || anchor == sb::TextAnchor::MiddleCenter) left = x - size.x / 2;
    float top = y;
    if (anchor == sb::TextAnchor::MiddleLeft || anchor == sb::TextAnchor::MiddleRight ||
        anchor == sb::TextAnchor::MiddleCenter)
      top = y - size.y / 2;
    // The layout works with the origin at the bottom left; the canvas runs top to bottom.
    const sb::Rect box{left, static_cast<float>(h) - top - size.y, size.x + 2, size.y};
    style.alignment = sb::TextAnchor::UpperLeft;
    const sb::text::Layout layout = font->LayOut(s, box, style, true);
    for (const sb::text::GlyphQuad& q : layout.quads) {
      const auto& page = font->pages()[static_cast<size_t>(q.page)];
      const int gw = static_cast<int>(std::lround(q.rect.width)), gh = static_cast<int>(std::lround(q.rect.height));
      const int u0 = static_cast<int>(std::lround(q.uv.x * sb::text::Font::kPageSize));
      const int v0 = static_cast<int>(std::lround(q.uv.y * sb::text::Font::kPageSize));
      for (int j = 0; j < gh; ++j)
        for (int i = 0; i < gw; ++i) {
          // Glyph pixels are copied one for one from the font page, with no scaling, and their
          // value serves as the cover of the ink. As j grows, the target moves up the canvas,
          // since the layout's y points up while the rows run down.
          const uint8_t a = page.alpha[static_cast<size_t>((v0 + j) * sb::text::Font::kPageSize + u0 + i)];
          const int cx = static_cast<int>(std::lround(q.rect.x)) + i;
          const int cy = h - 1 - (static_cast<int>(std::lround(q.rect.y)) + j);
          Blend(cx, cy, c, a / 255.0f);
        }
    }
  }
};

// Colours a colour-blind reader can still tell apart by brightness, with a dash pattern per line besides.
const sb::Color kLineColours[] = {
    {0.00f, 0.45f, 0.70f, 1}, {0.84f, 0.37f, 0.00f, 1}, {0.00f, 0.62f, 0.45f, 1}, {0.80f, 0.47f, 0.65f, 1},
    {0.35f, 0.35f, 0.35f, 1}, {0.90f, 0.62f, 0.00f, 1}, {0.34f, 0.71f, 0.91f, 1}, {0.60f, 0.20f, 0.20f, 1},
    {0.45f, 0.30f, 0.65f, 1}, {0.20f, 0.45f, 0.20f, 1}};

}  // namespace

bool PlotRanks(const std::vector<ChildProfile>& profiles, const std::vector<SimulatedLevel>& levels,
               const std::string& pngPath, std::string& error) {
  static const char* kTypes[] = {"Copy", "Symmetry", "Deconstruction"};
  // At least 1, because X divides by it; an empty list of levels then still draws its axes.
  const int levelsEach = std::max(1, LevelsEach(levels));
  const Runs runs = SplitRuns(levels);
  constexpr int kW = 1600, kPanelH = 430, kTop = 70, kLeft = 90, kRight = 260, kGap = 40, kBottom = 70;
  const int H = kTop + 3 * kPanelH + 2 * kGap + kBottom;
  Canvas c(kW, H);
  std::unique_ptr<sb::text::Font> font;
  try {
    font = std::make_unique<sb::text::Font>(std::string(SB_DEFAULT_DATA_DIR) + "/fonts/Andika-Regular.ttf");
  } catch (const std::exception&) {
    font.reset();  // the plot without its words is still a plot
  }
  const sb::Color ink{0.15f, 0.15f, 0.2f, 1}, grid{0.88f, 0.88f, 0.9f, 1};
  c.Text(font.get(), "Stored rank against levels played (mean over seeds; band: lowest to highest)", kLeft, 18, 26, ink);
  const float plotW = kW - kLeft - kRight;
  for (int t = 0; t < 3; ++t) {
    const int top = kTop + t * (kPanelH + kGap);
    const float plotH = kPanelH - 40;
    // X maps a level and Y a rank to canvas pixels. Y is turned over, as rows run downwards: in
    // the first panel, where top is 70, rank 0 lies at 490 and rank 5 at 100, so one rank is 78
    // pixels high.
    auto X = [&](double i) { return kLeft + static_cast<float>(i / levelsEach) * plotW; };
    auto Y = [&](double r) { return top + 30 + plotH - static_cast<float>(r / kMaxRank) * plotH; };
    c.Text(font.get(), kTypes[t], kLeft, static_cast<float>(top), 24, ink);
    for (int r = 0; r <= kMaxRank; ++r) {
      c.Line(X(0), Y(r), X(levelsEach), Y(r), 1, grid);
      c.Text(font.get(), std::to_string(r), kLeft - 14, Y(r), 20, ink, sb::TextAnchor::MiddleRight);
    }
    const int step = levelsEach <= 20 ? 2 : (levelsEach <= 60 ? 10 : 20);
    for (int i = 0; i <= levelsEach; i += step) {
      c.Line(X(i), Y(0), X(i), Y(0) + 6, 1.5f, ink);
      if (t == 2) c.Text(font.get(), std::to_string(i), X(i), Y(0) + 10, 20, ink, sb::TextAnchor::UpperCenter);
    }
    c.Line(X(0), Y(0), X(levelsEach), Y(0), 2, ink);
    c.Line(X(0), Y(0), X(0), Y(kMaxRank), 2, ink);
    // Name tags at the lines' ends, moved apart where they would overlap.
    std::vector<std::pair<float, size_t>> tags;
    for (size_t pi = 0; pi < profiles.size(); ++pi) {
      std::vector<std::vector<std::array<int, 3>>> tracks;
      for (const auto& [key, run] : runs)
        if (key.first == profiles[pi].name) tracks.push_back(RankTrack(run, levelsEach));
      if (tracks.empty()) continue;
      // Chosen by the profile's place in the list, not by the lines drawn so far, so a profile
      // without runs shifts nobody's colour and the name tag below finds the same one.
      const sb::Color col = kLineColours[pi % std::size(kLineColours)];
      std::vector<double> mean(static_cast<size_t>(levelsEach) + 1), lo(mean.size()), hi(mean.size());
      for (size_t i = 0; i < mean.size(); ++i) {
        double sum = 0, l = 1e9, hgh = -1e9;
        for (const auto& tr : tracks) {
          const int v = tr[i][static_cast<size_t>(t)];
          sum += v;
          l = std::min<double>(l, v);
          hgh = std::max<double>(hgh, v);
        }
        mean[i] = sum / static_cast<double>(tracks.size());
        lo[i] = l;
        hi[i] = hgh;
      }
      // The band: a light wash of the line's colour between the lowest and the highest child.
      sb::Color wash = col;
      wash.a = 0.10f;
      for (int x = static_cast<int>(X(0)); x <= static_cast<int>(X(levelsEach)); ++x) {
        const double i = (x - kLeft) / static_cast<double>(plotW) * levelsEach;
        // The band moves in steps: every pixel column between two levels uses the values of the
        // earlier one. The limits keep rounding at either edge of the plot from reaching outside
        // the vectors.
        const size_t k = std::min(mean.size() - 1, static_cast<size_t>(std::max(0.0, std::floor(i))));
        for (int y = static_cast<int>(Y(hi[k])); y <= static_cast<int>(Y(lo[k])); ++y) c.Blend(x, y, wash, 1);
      }
      // The mean, dashed by profile so that lines differ by more than their colour.
      const int dashOn = 6 + static_cast<int>(pi % 4) * 5, dashOff = pi < 4 ? 0 : 5;
      int run = 0;
      for (size_t i = 1; i < mean.size(); ++i) {
        const bool on = dashOff == 0 || (run % (dashOn + dashOff)) < dashOn;
        if (on) c.Line(X(static_cast<double>(i - 1)), Y(mean[i - 1]), X(static_cast<double>(i)), Y(mean[i]), 3, col);
        run += 3;
      }
      tags.push_back({Y(mean.back()), pi});
    }
    // Sorting from top to bottom lets one pass spread the tags, each moving down only as far as
    // the one above requires. Tags at 300, 305 and 400 end up at 300, 322 and 400. The short
    // stroke beside each name repeats the line's colour, since a moved tag no longer stands level
    // with its line.
    std::sort(tags.begin(), tags.end());
    float last = -1e9f;
    for (auto& [y, pi] : tags) {
      y = std::max(y, last + 22);
      last = y;
      c.Line(X(levelsEach) + 4, y, X(levelsEach) + 18, y, 3, kLineColours[pi % std::size(kLineColours)]);
      c.Text(font.get(), profiles[pi].name, X(levelsEach) + 24, y, 20, kLineColours[pi % std::size(kLineColours)],
             sb::TextAnchor::MiddleLeft);
    }
  }
  c.Text(font.get(), "levels played", kLeft + plotW / 2, static_cast<float>(H - 32), 22, ink, sb::TextAnchor::UpperCenter);
  if (!sb::WritePng(pngPath, kW, H, c.px)) {
    error = "cannot write the plot to '" + pngPath + "'";
    return false;
  }
  return true;
}

}  // namespace app
