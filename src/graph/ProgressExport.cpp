/*
 * Turns the players' stored progress into CSV text and painted graphs and writes both to disk.
 * ExportAll drives it: it prepares the target folder, reads the players once, then hands them to
 * AllPlayersCsv, to PlayerCsv together with each one's ReadResultsLog records, and to PaintGraph
 * once per exercise type. The CSV builders return only strings and PaintGraph only pixels, so the
 * writing stays in ExportAll. A failed export comes back as a Result with ok false and a message.
 */
#include "graph/ProgressExport.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>

#include "graph/DrawGraph.hpp"
#include "platform/Files.hpp"
#include "platform/Log.hpp"
#include "platform/render/Font.hpp"
#include "platform/render/Png.hpp"
#include "playerselect/Languages.hpp"
#include "progress/PlayerFolders.hpp"

namespace progress_export {

namespace fs = std::filesystem;

namespace {

// Indexed by exercise type, both for the CSV cells and the picture file names, so the order must
// match the type numbers in the data.
const char* kTypeKeys[graph::kTypes] = {"building", "symmetry", "deconstruction"};

// Accepts only digits, one underscore, digits: "2_11" gives type 2 and rank 11, while "_5" and
// "5_" are refused. Each number may have at most six digits, which keeps std::stoi from
// overflowing. On false, type and rank are left untouched.
bool SectionHeader(const std::string& line, int& type, int& rank) {
  const size_t u = line.find('_');
  if (u == std::string::npos || u == 0 || u + 1 >= line.size() || u > 6 || line.size() - u > 7) return false;
  for (size_t i = 0; i < line.size(); ++i)
    if (i != u && (line[i] < '0' || line[i] > '9')) return false;
  type = std::stoi(line.substr(0, u));
  rank = std::stoi(line.substr(u + 1));
  return true;
}

}  // namespace

std::vector<LogRecord> ReadResultsLog(const std::string& dataFolder, const std::string& player) {
  std::vector<LogRecord> out;
  const std::string path = dataFolder + "/" + player + "/Data.dat";
  try {
    // The name is checked before the path is used, as it becomes part of that path. A player
    // without a log simply has no records.
    if (!PlayerFolders::IsSafeFolderName(player) || !sb::File::Exists(path)) return out;
    std::istringstream in(sb::File::ReadAllText(path));
    std::string line;
    // Type -1 means that no section header has been met yet; result lines before the first header
    // are skipped.
    int type = -1, rank = -1, place = 0;
    while (std::getline(in, line)) {
      // getline leaves the carriage return of a Windows line ending, which would spoil the end
      // mark, the headers and the level names.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line == "End_Of_File") break;
      int t = 0, r = 0;
      if (SectionHeader(line, t, r)) {
        type = t, rank = r, place = 0;
      } else if (type >= 0 && line.size() > 1 && (line[0] == '+' || line[0] == '-')) {
        // The first character is the result and the rest the level: "+level1.dat" is a win of
        // "level1.dat". The place is raised before it is stored, so it starts at 1 in each
        // section.
        out.push_back({type, rank, line.substr(1), line[0] == '+', ++place});
      }
    }
  } catch (const std::exception& e) {
    sb::Debug::Log("Progress export: the results log of player '" + player + "' could not be read (" + e.what() + ").");
  }
  return out;
}

std::string Cell(const std::string& text) {
  std::string t = text;
  // A text that a spreadsheet would take as a formula stays text.
  if (!t.empty() && (t[0] == '=' || t[0] == '+' || t[0] == '-' || t[0] == '@' || t[0] == '\t' || t[0] == '\r'))
    t = "'" + t;
  // The apostrophe is in this set so that a text guarded above is also quoted: =1+2 becomes
  // "'=1+2".
  if (t.find_first_of(",\"\n\r'") == std::string::npos) return t;
  std::string q = "\"";
  for (char c : t) {
    // A quote inside a quoted cell is doubled, as CSV asks: a"b becomes "a""b".
    if (c == '"') q += '"';
    q += c;
  }
  return q + "\"";
}

namespace {

// Whole values print without decimals, others with one: 12 gives "12" and 12.34 gives "12.3". The
// 1e15 limit keeps the cast within the range of long long.
std::string Number(double v) {
  if (std::floor(v) == v && std::abs(v) < 1e15) return std::to_string(static_cast<long long>(v));
  std::ostringstream s;
  s.precision(1);
  s << std::fixed << v;
  return s.str();
}

}  // namespace

// Builds three blocks of rows under one header. All rows must have the header's 13 columns, so the
// runs of bare commas stand for cells that a kind of row leaves empty; a new column means changing
// every one of them.
std::string PlayerCsv(const graph::PlayerProgress& p, const std::vector<LogRecord>& log) {
  std::string out =
      "row,player,exercise_type,skill_level,rise_counter,wins,failures,seconds,pieces,mistakes,level,result,place\n";
  const std::string name = Cell(p.name);
  for (int m = 0; m < graph::kTypes; ++m) {
    const auto& c = p.counters[m];
    out += "type," + name + "," + kTypeKeys[m] + "," + std::to_string(c[0] + 1) + "," + std::to_string(c[1]) + "," +
           std::to_string(c[2]) + "," + std::to_string(c[3]) + "," + std::to_string(c[4]) + "," +
           std::to_string(c[5]) + "," + std::to_string(c[6]) + ",,,\n";
  }
  for (int m = 0; m < graph::kTypes; ++m)
    for (int r = 0; r < graph::kTimeSlots; ++r) {
      int wins = 0, fails = 0;
      for (const LogRecord& l : log)
        if (l.type == m && l.rank == r) (l.won ? wins : fails) += 1;
      // A rank with neither time nor results gets no row; either one alone is enough.
      if (p.rankTimes[m][r] == 0 && wins == 0 && fails == 0) continue;
      out += "rank," + name + "," + kTypeKeys[m] + "," + std::to_string(r + 1) + ",," + std::to_string(wins) + "," +
             std::to_string(fails) + "," + Number(p.rankTimes[m][r]) + ",,,,,\n";
    }
  for (const LogRecord& l : log) {
    // A type number outside the known ones is written as the number itself, so its log record
    // still appears among the level rows, though no rank row counts it.
    const std::string type = l.type >= 0 && l.type < graph::kTypes ? kTypeKeys[l.type] : std::to_string(l.type);
    out += "level," + name + "," + type + "," + std::to_string(l.rank + 1) + ",,,,,,," + Cell(l.level) + "," +
           (l.won ? "won" : "failed") + "," + std::to_string(l.place) + "\n";
  }
  return out;
}

std::string AllPlayersCsv(const std::vector<graph::PlayerProgress>& players) {
  std::string out = "player,exercise_type,skill_level,rise_counter,wins,failures,seconds,pieces,mistakes,stars,note\n";
  for (const graph::PlayerProgress& p : players)
    for (int m = 0; m < graph::kTypes; ++m) {
      const auto& c = p.counters[m];
      out += Cell(p.name) + "," + kTypeKeys[m] + "," + std::to_string(c[0] + 1) + "," + std::to_string(c[1]) + "," +
             std::to_string(c[2]) + "," + std::to_string(c[3]) + "," + std::to_string(c[4]) + "," +
             std::to_string(c[5]) + "," + std::to_string(c[6]) + "," + std::to_string(p.stars) + "," +
             (p.readable ? "" : Cell("no progress: " + p.problem)) + "\n";
    }
  return out;
}

// ---- the picture ----

namespace {

// A float canvas with its origin at the lower left. Every shape and glyph ends in Blend, which
// does the clipping, so callers may draw past the edges.
struct Picture {
  int w, h;
  std::vector<float> px;  // rgb, rows bottom to top
  Picture(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height * 3, 0.0f) {}
  void Blend(int x, int y, sb::Color c, float a) {
    if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
    // The coverage is multiplied by the colour's own alpha: half coverage of a colour with alpha
    // 0.55 mixes in 0.275 of it.
    a = std::min(1.0f, a * c.a);
    float* p = &px[(static_cast<size_t>(y) * w + x) * 3];
    p[0] += (c.r - p[0]) * a;
    p[1] += (c.g - p[1]) * a;
    p[2] += (c.b - p[2]) * a;
  }
  void Rect(float x0, float y0, float x1, float y1, sb::Color c) {
    // The far edges are rounded up, so a pixel touched only in part is filled whole: from 99.7 to
    // 100.7 fills rows 99 and 100.
    for (int y = std::max(0, static_cast<int>(y0)); y < std::min(h, static_cast<int>(std::ceil(y1))); ++y)
      for (int x = std::max(0, static_cast<int>(x0)); x < std::min(w, static_cast<int>(std::ceil(x1))); ++x)
        Blend(x, y, c, 1);
  }
  // A round-ended thick line, soft at its edge.
  void Line(sb::Vector2 a, sb::Vector2 b, float half, sb::Color c) {
    // The box reaches 2 pixels beyond the line's half width, so the soft edge is not cut off.
    const int x0 = std::max(0, static_cast<int>(std::min(a.x, b.x) - half - 2));
    const int x1 = std::min(w - 1, static_cast<int>(std::max(a.x, b.x) + half + 2));
    const int y0 = std::max(0, static_cast<int>(std::min(a.y, b.y) - half - 2));
    const int y1 = std::min(h - 1, static_cast<int>(std::max(a.y, b.y) + half + 2));
    const sb::Vector2 ab = b - a;
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const sb::Vector2 p{x + 0.5f, y + 0.5f};
        const sb::Vector2 ap = p - a;
        // The nearest point of the segment, as a share of its length. Clamping it gives the round
        // ends; a zero length would divide by zero, so it takes 0, which is what lets Dot draw a
        // disc.
        const float t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.0f, 1.0f) : 0.0f;
        const sb::Vector2 d = ap - ab * t;
        // Coverage falls from 1 to 0 across one pixel around the edge: with half = 3, a distance
        // of 2.5 gives 1, 3 gives 0.5 and 3.5 gives 0.
        Blend(x, y, c, std::clamp(half + 0.5f - std::sqrt(d.x * d.x + d.y * d.y), 0.0f, 1.0f));
      }
  }
  void Dot(sb::Vector2 at, float r, sb::Color c) { Line(at, at, r, c); }
  // Text with its lower-left (or right, or centre) at a point.
  void Text(const std::string& text, sb::Vector2 at, int size, sb::Color c, float alignX = 0) {
    sb::text::Font* f = sb::text::Font::Default();
    if (!f || text.empty()) return;
    sb::TextStyle st;
    st.fontSizePx = size;
    st.wrap = false;
    st.bold = true;
    st.alignment = sb::TextAnchor::LowerLeft;
    const sb::Vector2 m = f->Measure(text, st);
    // The measured width moves the left edge, so alignX 1 ends the text at the point and 0.5
    // centres it there.
    const sb::text::Layout l = f->LayOut(text, {at.x - m.x * alignX, at.y, m.x + 4, m.y + 4}, st, true);
    const auto& pages = f->pages();
    for (const sb::text::GlyphQuad& q : l.quads) {
      if (q.page < 0 || q.page >= static_cast<int>(pages.size())) continue;
      const auto& alpha = pages[q.page].alpha;
      const int P = sb::text::Font::kPageSize;
      // The uv values are fractions of the page; times the page size they give the glyph's pixels,
      // which are copied one to one without scaling.
      const int gx = static_cast<int>(std::lround(q.uv.x * P)), gy = static_cast<int>(std::lround(q.uv.y * P));
      const int gw = static_cast<int>(std::lround(q.uv.width * P)), gh = static_cast<int>(std::lround(q.uv.height * P));
      for (int j = 0; j < gh; ++j)
        for (int i = 0; i < gw; ++i) {
          const int sx = gx + i, sy = gy + j;
          if (sx < 0 || sy < 0 || sx >= P || sy >= P) continue;
          const float a = alpha[static_cast<size_t>(sy) * P + sx] / 255.0f;
          Blend(static_cast<int>(q.rect.x) + i, static_cast<int>(q.rect.y) + j, c, a);
        }
    }
  }
};

}  // namespace

std::vector<uint8_t> PaintGraph(const graph::GraphTable& table, const std::string& title, int width, int height,
                                int language) {
  Picture pic(width, height);
  const float W = static_cast<float>(width), H = static_cast<float>(height);
  pic.Rect(0, 0, W, H, {0.10f, 0.13f, 0.28f, 1});
  const float left = W * 0.1f, bottom = H * 0.14f, tw = W * 0.62f, th = H * 0.68f;
  // Maps table units to pixels: x from 0 to kGridX spans the plot's width and z from 0 to 72 its
  // height. At a height of 720, z = 36 lands at 100.8 + 244.8 = 345.6. The space to the right of
  // the plot is left for the names.
  auto P = [&](float x, float z) { return sb::Vector2{left + x / graph::kGridX * tw, bottom + z / 72.0f * th}; };
  const float thick = std::max(1.5f, H * 0.003f);
  const int label = static_cast<int>(H / 30);
  for (int l = 1; l <= 6; ++l) {
    const float y = P(0, static_cast<float>(graph::kYFactor * l)).y;
    pic.Rect(left, y - 0.5f, left + tw, y + 0.5f, {1, 1, 1, 0.15f});
    pic.Text(std::to_string(l), {left - thick * 6, y - label * 0.35f}, label, {0.92f, 0.94f, 1, 1}, 1);
  }
  pic.Line({left, bottom}, {left + tw + thick * 4, bottom}, thick, {1, 1, 1, 1});
  pic.Line({left, bottom}, {left, bottom + th + thick * 2}, thick, {1, 1, 1, 1});
  // Tick positions in table x units; their captions come from tickMinutes, in the same order.
  const int ks[3] = {26, 52, 79};
  for (int i = 0; i < 3; ++i) {
    const float x = P(static_cast<float>(ks[i]), 0).x;
    pic.Line({x, bottom}, {x, bottom - thick * 4}, thick * 0.7f, {1, 1, 1, 1});
    pic.Text(std::to_string(table.tickMinutes[i]) + " min", {x, bottom - thick * 5 - label * 1.1f}, label,
             {0.92f, 0.94f, 1, 1}, 0.5f);
  }
  pic.Text(lang::TextIn("graph.axis.time", language), {left + tw, bottom - thick * 5 - label * 2.4f}, label,
           {0.92f, 0.94f, 1, 1}, 1);
  pic.Text(lang::TextIn("graph.axis.skill", language), {left, bottom + th + thick * 4}, label, {0.92f, 0.94f, 1, 1});
  pic.Text(title, {W * 0.5f, H - H * 0.08f}, static_cast<int>(H / 18), {1.0f, 0.95f, 0.70f, 1}, 0.5f);
  // The curves, then their names at their ends, kept apart.
  struct End {
    float y;
    const graph::Curve* c;
    sb::Vector2 at;
  };
  std::vector<End> ends;
  for (const graph::Curve& c : table.curves) {
    // A dark colour gets a light rim, so its curve shows on the dark ground.
    const bool dark = 0.2126f * c.colour.r + 0.7152f * c.colour.g + 0.0722f * c.colour.b < 0.3f;
    // Each curve is drawn from the origin, whether or not its first point lies there.
    sb::Vector2 prev = P(0, 0);
    for (const graph::GraphPoint& p : c.points) {
      const sb::Vector2 at = P(p.x, p.z);
      if (dark) pic.Line(prev, at, thick * 1.3f + 1.5f, {0.85f, 0.88f, 1.0f, 0.55f});
      pic.Line(prev, at, thick * 1.3f, c.colour);
      prev = at;
    }
    // Markers come after all of the curve's lines, so its own line does not cover them.
    for (const graph::GraphPoint& p : c.points)
      if (p.marker) pic.Dot(P(p.x, p.z), thick * 3, c.colour);
    // A curve without points gets no name. The stored pointer refers into table.curves, which
    // outlives this list.
    if (!c.points.empty()) ends.push_back({prev.y, &c, prev});
  }
  // The names take a size at which they all fit beside the table, each as near its curve's end as it can be.
  const int nameSize = static_cast<int>(std::clamp(th * 1.04f / static_cast<float>(std::max<size_t>(1, ends.size())) / 1.15f,
                                                   10.0f, H / 34));
  std::vector<float> want;
  // Kept in the order of ends, since the spread heights are matched back to the curves by index.
  for (const End& e : ends) want.push_back(e.y);
  const std::vector<float> ys = graph::SpreadLabels(want, nameSize * 1.15f, bottom + th * 1.04f);
  for (size_t i = 0; i < ends.size(); ++i) {
    const End& e = ends[i];
    sb::Color c = e.c->colour;
    const float lum = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
    // Names have no rim, so a dark colour is moved 60% of the way to white instead: a channel of
    // 0.1 becomes 0.64.
    if (lum < 0.35f) c = {c.r + (1 - c.r) * 0.6f, c.g + (1 - c.g) * 0.6f, c.b + (1 - c.b) * 0.6f, 1};
    pic.Text(e.c->label, {e.at.x + thick * 5, ys[i] - nameSize * 0.35f}, nameSize, c);
  }
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Flips the rows: the canvas starts at the bottom, the result at the top, so output row 0
      // reads canvas row height - 1.
      const float* s = &pic.px[(static_cast<size_t>(height - 1 - y) * width + x) * 3];
      uint8_t* d = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>(std::clamp(s[k], 0.0f, 1.0f) * 255 + 0.5f);
      d[3] = 255;
    }
  return rgba;
}

std::string DefaultFolder() {
  const char* home = std::getenv("HOME");
  if (!home || !*home) return ".";
  // With an error code, is_directory reports trouble as false instead of throwing, and the home
  // folder is used.
  std::error_code ec;
  const fs::path docs = fs::path(home) / "Documents";
  if (fs::is_directory(docs, ec)) return docs.string();
  return home;
}

Result ExportAll(const std::string& dataFolder, const std::string& into, int language) {
  Result r;
  std::error_code ec;
  if (into.empty()) {
    r.message = "no folder given";
    return r;
  }
  const fs::path base(into);
  if (fs::exists(base, ec) && !fs::is_directory(base, ec)) {
    r.message = "'" + into + "' is a file, not a folder";
    return r;
  }
  if (!fs::exists(base, ec)) {
    fs::create_directories(base, ec);
    if (ec) {
      r.message = "the folder '" + into + "' could not be made (" + ec.message() + ")";
      return r;
    }
  }
  // A new folder of its own for every export, so nothing already there is overwritten.
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char stamp[64];
  // The name goes down to the minute only, so a second export within the same minute takes " (2)".
  std::strftime(stamp, sizeof stamp, "Starblocks progress %Y-%m-%d %H-%M", &tm);
  fs::path folder;
  for (int n = 1; n < 1000; ++n) {
    folder = base / (n == 1 ? std::string(stamp) : std::string(stamp) + " (" + std::to_string(n) + ")");
    // For a directory that already exists this returns false without an error, which moves on to
    // the next number; a real error ends the export below.
    if (fs::create_directory(folder, ec)) break;
    if (ec) {
      r.message = "no folder could be made in '" + into + "' (" + ec.message() + ")";
      return r;
    }
    // Emptied so that, after the loop, an empty path means that all the numbers were taken.
    folder.clear();
  }
  if (folder.empty()) {
    r.message = "no new folder could be made in '" + into + "'";
    return r;
  }
  // Set before any file is written, so a failed export still tells which folder holds the files
  // listed so far.
  r.folder = folder.string();
  try {
    const std::vector<graph::PlayerProgress> players = graph::ReadAll(dataFolder);
    r.players = static_cast<int>(players.size());
    sb::File::WriteAllText(r.folder + "/all-players.csv", AllPlayersCsv(players));
    r.files.push_back("all-players.csv");
    for (const graph::PlayerProgress& p : players) {
      const std::string file = p.name + ".csv";
      // ReadResultsLog catches read errors itself, so a player with an unreadable log still gets a
      // file, without level rows.
      sb::File::WriteAllText(r.folder + "/" + file, PlayerCsv(p, ReadResultsLog(dataFolder, p.name)));
      r.files.push_back(file);
    }
    for (int m = 0; m < graph::kTypes; ++m) {
      const graph::GraphTable t = graph::TypeView(players, m);
      const int w = 1280, h = 720;
      const std::string file = std::string("graph-") + kTypeKeys[m] + ".png";
      // WritePng reports failure by its return value; throwing here sends it through the same
      // catch as the other errors.
      if (!sb::WritePng(r.folder + "/" + file, w, h, PaintGraph(t, DrawGraph::TypeName(m, language), w, h, language)))
        throw sb::IOError("the picture " + file + " could not be written");
      r.files.push_back(file);
    }
    // Reached only when every file has been written.
    r.ok = true;
  } catch (const std::exception& e) {
    r.message = e.what();
  }
  return r;
}

}  // namespace progress_export
