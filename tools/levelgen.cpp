// levelgen: writes every level that comes with the game, the same bytes on every run.
//
//   levelgen <out dir>           writes <out dir>/<type>_level<rank>/level<n>.dat (340 files)
//   levelgen <out dir> --index   also prints one line per level: folder, file, shape, grid, layers, pieces
//
// Every model is a height map: a column of blocks stands on each cell, so every block stands on the grid or on
// the block below it, the way a child builds. The shapes come from a catalogue of pictures a child recognises
// (letters, houses, towers, steps, animals, bridges) and from a few families drawn by rule (stairs, pyramids,
// towers, castles, little streets). For each folder the generator fits every shape it can into that rank's grid
// (turned, mirrored and placed with a seeded random source of our own), keeps those that obey the folder's rules,
// and picks levels that rise gently from the easiest to the hardest the rank allows. docs/levels.md explains the
// model.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/LevelFile.hpp"
#include "platform/Files.hpp"

namespace {

// ---------------------------------------------------------------------------------------------------------------
// A small random source of our own (splitmix64): the standard library's distributions may differ between
// library versions, and the files must come out the same everywhere.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int Below(int n) { return n <= 1 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(n)); }

 private:
  uint64_t state_;
};

// ---------------------------------------------------------------------------------------------------------------
// Height maps: the number of blocks standing on each cell.
struct Heights {
  int nx = 0, nz = 0;
  std::vector<int> h;  // [x * nz + z]

  Heights() = default;
  Heights(int x, int z) : nx(x), nz(z), h(static_cast<size_t>(x * z), 0) {}
  int Get(int x, int z) const { return x < 0 || z < 0 || x >= nx || z >= nz ? 0 : h[x * nz + z]; }
  void Set(int x, int z, int v) { h[x * nz + z] = v; }
  bool operator==(const Heights&) const = default;

  int Pieces() const {
    int n = 0;
    for (int v : h) n += v;
    return n;
  }
  int Layers() const {
    int n = 0;
    for (int v : h) n = std::max(n, v);
    return n;
  }
};

// A picture drawn as seen from above with the camera at the bottom: the first row is the far side (highest z),
// columns run along x from the left; '.' is an empty cell, a digit the height of the column.
Heights Picture(const std::vector<std::string>& rows) {
  int width = 0;
  for (const auto& r : rows) width = std::max(width, static_cast<int>(r.size()));
  Heights p(width, static_cast<int>(rows.size()));
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t x = 0; x < rows[r].size(); ++x) {
      const char c = rows[r][x];
      if (c >= '1' && c <= '9') p.Set(static_cast<int>(x), static_cast<int>(rows.size() - 1 - r), c - '0');
    }
  }
  return p;
}

Heights QuarterTurn(const Heights& a) {
  Heights b(a.nz, a.nx);
  for (int x = 0; x < a.nx; ++x)
    for (int z = 0; z < a.nz; ++z) b.Set(z, a.nx - 1 - x, a.Get(x, z));
  return b;
}

Heights MirrorX(const Heights& a) {
  Heights b(a.nx, a.nz);
  for (int x = 0; x < a.nx; ++x)
    for (int z = 0; z < a.nz; ++z) b.Set(a.nx - 1 - x, z, a.Get(x, z));
  return b;
}

Heights HalfTurn(const Heights& a) { return QuarterTurn(QuarterTurn(a)); }

// The smallest box around the filled cells.
Heights Trim(const Heights& a) {
  int x0 = a.nx, x1 = -1, z0 = a.nz, z1 = -1;
  for (int x = 0; x < a.nx; ++x)
    for (int z = 0; z < a.nz; ++z)
      if (a.Get(x, z) > 0) {
        x0 = std::min(x0, x), x1 = std::max(x1, x), z0 = std::min(z0, z), z1 = std::max(z1, z);
      }
  if (x1 < 0) return Heights();
  Heights b(x1 - x0 + 1, z1 - z0 + 1);
  for (int x = x0; x <= x1; ++x)
    for (int z = z0; z <= z1; ++z) b.Set(x - x0, z - z0, a.Get(x, z));
  return b;
}

std::string Text(const Heights& a) {
  std::string s = std::to_string(a.nx) + "x" + std::to_string(a.nz) + ":";
  for (int v : a.h) s += static_cast<char>('0' + v);
  return s;
}

// The same text for two models that differ only by a shift, a turn or a mirror image: to a child those are the
// same level.
std::string ShapeKey(const Heights& a) {
  Heights t = Trim(a);
  std::string best;
  for (int m = 0; m < 2; ++m) {
    Heights v = m ? MirrorX(t) : t;
    for (int r = 0; r < 4; ++r) {
      const std::string s = Text(v);
      if (best.empty() || s < best) best = s;
      v = QuarterTurn(v);
    }
  }
  return best;
}

// Columns whose top cannot be seen from the starting view, the camera in front of the grid (low z) looking down at
// about 45 degrees: a column in front that is taller by more than its distance hides the whole top face.
int HiddenColumns(const Heights& g) {
  int hidden = 0;
  for (int x = 0; x < g.nx; ++x)
    for (int z = 0; z < g.nz; ++z) {
      const int h = g.Get(x, z);
      if (h == 0) continue;
      for (int f = 0; f < z; ++f)
        if (g.Get(x, f) >= h + (z - f) + 1) {
          ++hidden;
          break;
        }
    }
  return hidden;
}

int Footprint(const Heights& g) {
  int n = 0;
  for (int v : g.h) n += v > 0;
  return n;
}

// ---------------------------------------------------------------------------------------------------------------
// The catalogue.
struct Shape {
  std::string name;
  std::string family;  // levels of one folder come from many families
  Heights h;
  std::string idea;  // one level per idea in a folder: the same house in another size is still that house
};

class Catalogue {
 public:
  void Add(const std::string& name, const std::string& family, const Heights& h, const std::string& idea = {}) {
    const Heights t = Trim(h);
    if (t.nx == 0 || !seen_.insert(ShapeKey(t)).second) return;  // the same shape drawn twice is kept once
    shapes_.push_back({name, family, t, idea.empty() ? name : idea});
  }
  void Add(const std::string& name, const std::string& family, const std::vector<std::string>& rows) {
    Add(name, family, Picture(rows));
  }
  const std::vector<Shape>& Shapes() const { return shapes_; }

 private:
  std::vector<Shape> shapes_;
  std::set<std::string> seen_;
};

Heights Raise(const Heights& a, int by) {
  Heights b = a;
  for (int& v : b.h)
    if (v > 0) v += by;
  return b;
}

// Letters and numbers, three cells wide and five deep, drawn flat on the grid.
const std::map<char, std::vector<std::string>>& Glyphs() {
  static const std::map<char, std::vector<std::string>> g = {
      {'A', {"111", "1.1", "111", "1.1", "1.1"}}, {'B', {"11.", "1.1", "11.", "1.1", "11."}},
      {'C', {"111", "1..", "1..", "1..", "111"}}, {'D', {"11.", "1.1", "1.1", "1.1", "11."}},
      {'E', {"111", "1..", "11.", "1..", "111"}}, {'F', {"111", "1..", "11.", "1..", "1.."}},
      {'G', {"111", "1..", "1.1", "1.1", "111"}}, {'H', {"1.1", "1.1", "111", "1.1", "1.1"}},
      {'J', {"..1", "..1", "..1", "1.1", "111"}}, {'K', {"1.1", "1.1", "11.", "1.1", "1.1"}},
      {'L', {"1..", "1..", "1..", "1..", "111"}}, {'P', {"111", "1.1", "111", "1..", "1.."}},
      {'R', {"11.", "1.1", "11.", "1.1", "1.1"}}, {'S', {"111", "1..", "111", "..1", "111"}},
      {'T', {"111", ".1.", ".1.", ".1.", ".1."}}, {'U', {"1.1", "1.1", "1.1", "1.1", "111"}},
      {'Y', {"1.1", "1.1", ".1.", ".1.", ".1."}}, {'Z', {"111", "..1", ".1.", "1..", "111"}},
      {'2', {"111", "..1", "111", "1..", "111"}}, {'3', {"111", "..1", ".11", "..1", "111"}},
      {'4', {"1.1", "1.1", "111", "..1", "..1"}}, {'5', {"111", "1..", "111", "..1", "111"}},
      {'6', {"111", "1..", "111", "1.1", "111"}}, {'7', {"111", "..1", "..1", ".1.", ".1."}},
      {'9', {"111", "1.1", "111", "..1", "111"}}, {'0', {"111", "1.1", "1.1", "1.1", "111"}},
  };
  return g;
}

// Shapes drawn by hand: flat shapes for the first ranks, then objects with height.
void AddPictures(Catalogue& c) {
  // One layer: the first levels of every exercise.
  c.Add("row of four", "flat", {"1111"});
  c.Add("square", "flat", {"11", "11"});
  c.Add("little step", "flat", {".11", "11."});
  c.Add("little T", "flat", {"111", ".1."});
  c.Add("little L", "flat", {"1.", "1.", "11"});
  c.Add("long L", "flat", {"1.", "1.", "1.", "11"});
  c.Add("plus", "flat", {".1.", "111", ".1."});
  c.Add("cup", "flat", {"1.1", "111"});
  c.Add("letter T", "flat", {"111", ".1.", ".1."});
  c.Add("corner", "flat", {"1..", "1..", "111"});
  c.Add("zigzag", "flat", {"1..", "11.", ".11"});
  c.Add("letter Z", "flat", {"11.", ".1.", ".11"});
  c.Add("snake", "flat", {".1", "11", "1.", "1."});
  c.Add("flag", "flat", {"11", "11", "1."});
  c.Add("signpost", "flat", {".1", "11", ".1", ".1"});
  c.Add("letter F", "flat", {".11", "11.", ".1."});
  c.Add("row of five", "flat", {"11111"});
  c.Add("boat", "flat", {"1111", ".11."});
  c.Add("ring", "flat", {"111", "1.1", "111"});
  c.Add("letter H", "flat", {"1.1", "111", "1.1"});
  c.Add("letter C", "flat", {"111", "1..", "111"});
  c.Add("rocket", "flat", {".1.", "111", "1.1"});
  c.Add("heart", "flat", {"1.1", "111", ".1."});
  c.Add("crown", "flat", {"1.1.1", "11111"});
  c.Add("key", "flat", {"11..", "1111", "11.."});
  c.Add("tree", "flat", {".1.", "111", ".1.", ".1."});
  c.Add("big L", "flat", {"1..", "1..", "1..", "111"});
  c.Add("triangle", "flat", {"1..", "11.", "111"});
  c.Add("long zigzag", "flat", {"11..", ".11.", "..11"});
  c.Add("bowl", "flat", {"1..1", "1111"});
  c.Add("dog", "flat", {"1...", "1111", "1..1"});
  c.Add("cat", "flat", {"1.1", "111", "111"});
  c.Add("sailing boat", "flat", {".1..", ".11.", "1111"});
  c.Add("little house", "flat", {".1.", "111", "111"});
  c.Add("mushroom", "flat", {"111", "111", ".1."});
  c.Add("rabbit", "flat", {"1.1", "1.1", "111", ".1."});
  c.Add("giraffe", "flat", {"1..", "1..", "111", "1.1"});
  c.Add("umbrella", "flat", {"111", ".1.", "11."});
  c.Add("table", "flat", {"111", "1.1", "1.1"});
  c.Add("snail", "flat", {"11.", "11.", "111"});
  c.Add("duck", "flat", {"11..", ".111", ".11."});
  c.Add("hook", "flat", {"11", ".1", ".1", "11"});
  c.Add("bridge", "flat", {"1111", "1..1"});
  c.Add("fish", "flat", {"1.11", ".111", "1.11"});
  c.Add("car", "flat", {".11.", "1111", "1..1"});
  c.Add("chair", "flat", {"1.", "11", "11", "1."});
  c.Add("stairs", "flat", {"..11", ".11.", "11.."});
  c.Add("steps", "flat", {"..1", ".11", "11."});
  c.Add("tower", "flat", {".1.", ".1.", "111"});
  c.Add("cross", "flat", {".1.", ".1.", "111", ".1."});
  c.Add("letter E", "flat", {"111", "11.", "111"});
  c.Add("star", "flat", {".1.", "111", "1.1", ".1."});
  c.Add("turtle", "flat", {"1.1", ".11", "1.1"});
  c.Add("bird", "flat", {"1...1", ".111."});
  c.Add("letter S", "flat", {".11", ".1.", "11."});
  c.Add("spoon", "flat", {"11", "11", ".1", ".1"});
  c.Add("hammer", "flat", {"111", ".1.", ".1.", ".1."});
  c.Add("glasses", "flat", {"11.11", "11111"});
  c.Add("sword", "flat", {".1.", ".1.", "111", ".1."});
  c.Add("lamp", "flat", {"111", ".1.", "111"});
  c.Add("pram", "flat", {"11.", "111", "1.1"});

  c.Add("fox", "flat", {"1.1", "111", ".1."});
  c.Add("bird in flight", "flat", {".1.", "111", "11."});
  c.Add("boot", "flat", {"11.", ".1.", ".11"});
  c.Add("comb", "flat", {"1..", "111", "1.1"});
  c.Add("sock", "flat", {".11", "11.", "11."});
  c.Add("ladder", "flat", {"1.1", "111", "1.1", "1.1"});
  c.Add("bone", "flat", {"111", ".1.", ".1.", "111"});
  c.Add("little man", "flat", {".1.", "111", ".1.", "1.1"});
  c.Add("tower house", "flat", {".1.", ".1.", "111", "111"});
  c.Add("tank", "flat", {"1..", "111", "111", "1.."});
  c.Add("dancer", "flat", {"1.1", ".1.", "111", ".1."});
  c.Add("sheep", "flat", {"111", "111", "1.1", ".1."});
  c.Add("owl face", "flat", {"1.1", "111", "1.1", "111"});
  c.Add("door", "flat", {"111", "1.1", "111", "1.1"});
  c.Add("candle", "flat", {".1.", ".1.", "111", ".1."});
  c.Add("anchor", "flat", {".1.", "111", ".1.", "111"});
  c.Add("bee", "flat", {"1.1", "111", "111", ".1."});
  c.Add("ghost", "flat", {"111", "111", "111", "1.1"});
  c.Add("frog", "flat", {"1.1", "111", "1.1"});
  c.Add("tractor seen from above", "flat", {"11.", "11.", "111", "1.1"});

  // Two layers: small things with a raised part.
  c.Add("little steps", "steps", {"12"});
  c.Add("steps of three", "steps", {"123"});
  c.Add("wall with a gate", "wall", {"22.22"});
  c.Add("fence", "wall", {"21212"});
  c.Add("tent", "house", {"121", "121"});
  c.Add("roof", "house", {"121", "121", "121"});
  c.Add("car with a cabin", "vehicle", {"1221", "1221"});
  c.Add("truck", "vehicle", {"2211", "2211"});
  c.Add("bed", "furniture", {"2111", "2111"});
  c.Add("sofa", "furniture", {"222", "212"});
  c.Add("armchair", "furniture", {"22", "21"});
  c.Add("bench", "furniture", {"222", "111"});
  c.Add("train", "vehicle", {"1112", "1111"});
  c.Add("snail with a shell", "animal", {"22.", "221", "..1"});
  c.Add("turtle with a shell", "animal", {"1.1", ".2.", "1.1", ".1."});
  c.Add("duck on a pond", "animal", {"21.", ".11"});
  c.Add("cat sitting", "animal", {"2.2", "222", "111"});
  c.Add("dog with a head", "animal", {"2...", "2111", "1..1"});
  c.Add("little tower", "tower", {"2.", "21"});
  c.Add("post box", "tower", {"2", "2", "1"});
  c.Add("pillow fort", "wall", {"222", "2.2"});
  c.Add("castle gate", "castle", {"2.2", "212"});
  c.Add("table and stool", "furniture", {"22.", "22.", "..1"});
  c.Add("raised L", "letter", {"2.", "2.", "21"});
  c.Add("raised T", "letter", {"222", ".1.", ".1."});
  c.Add("boat with a sail", "vehicle", {".2.", "111"});
  c.Add("ship", "vehicle", {".2..", "1111", ".11."});
  c.Add("rocket on a pad", "tower", {".2.", "121", "1.1"});
  c.Add("cake", "food", {"111", "121", "111"});
  c.Add("birthday cake", "food", {"1111", "1221", "1111"});
  c.Add("ice cream", "food", {"22", "22", ".1", ".1"});
  c.Add("chess rook", "castle", {"2.2", "111"});
  c.Add("well", "garden", {"222", "2.2", "222"});
  c.Add("slide", "garden", {"2111"});
  c.Add("see-saw", "garden", {"1.1", "121"});
  c.Add("flower pot", "garden", {".2.", "212", ".2."});
  c.Add("caterpillar", "animal", {"21111"});
  c.Add("pig", "animal", {"1..1", "2222", "1..1"});
  c.Add("mouse", "animal", {"2.", "11", "11", ".1"});

  c.Add("hedgehog", "animal", {"222", "221", "1.."});
  c.Add("beetle", "animal", {"1.1", "222", "1.1"});
  c.Add("crab", "animal", {"1.1", ".2.", "222"});
  c.Add("igloo", "house", {"111", "121", "1.1"});
  c.Add("hut", "house", {"222", "222", "1.1"});
  c.Add("bed with a pillow", "furniture", {"21", "11", "11"});
  c.Add("toy box", "furniture", {"222", "2.2", "111"});
  c.Add("drum", "garden", {".2.", "222", ".2."});
  c.Add("sand pit", "garden", {"222", "2.2", "2.."});
  c.Add("flower bed", "garden", {"121", "212", "1.1"});
  c.Add("stool and table", "furniture", {"22.", "22.", "1.1"});
  c.Add("boat with a cabin", "vehicle", {"111", "121", "111", ".1."});
  c.Add("bus stop", "city", {"2.", "22", "11"});
  c.Add("bridge over a stream", "bridge", {"121", "121"});
  c.Add("hill", "landscape", {"121", "222", "111"});

  // Three layers and more.
  c.Add("podium", "steps", {"231"});
  c.Add("wide podium", "steps", {"231", "231"});
  c.Add("house", "house", {"232", "232", "232"});
  c.Add("house with a chimney", "house", {"2322", "2323", "2322"});
  c.Add("long house", "house", {"2222", "3333", "2222"});
  c.Add("barn", "house", {"22222", "23332", "22222"});
  c.Add("church", "house", {".4.", "232", "232", "232"});
  c.Add("lighthouse", "tower", {".1.", "141", ".1."});
  c.Add("tall lighthouse", "tower", {"111", "151", "111"});
  c.Add("fir tree", "tree", {".1.", "131", ".1."});
  c.Add("big fir tree", "tree", {"..1..", ".121.", "12321", ".121.", "..1.."});
  c.Add("apple tree", "tree", {"22.", "232", ".2."});
  c.Add("palm tree", "tree", {"1.1", ".3.", "1.1"});
  c.Add("rocket", "tower", {".3.", "141", "1.1"});
  c.Add("space rocket", "tower", {"1.1", ".4.", "151", "1.1"});
  c.Add("fountain", "garden", {"111", "131", "111"});
  c.Add("big fountain", "garden", {"1111", "1331", "1331", "1111"});
  c.Add("throne", "furniture", {"333", "212"});
  c.Add("high chair", "furniture", {"33", "22"});
  c.Add("bunk bed", "furniture", {"3222", "3222"});
  c.Add("wardrobe and bed", "furniture", {"33..", "3311", "..11"});
  c.Add("giraffe standing", "animal", {"4..", "322", "2.2"});
  c.Add("elephant", "animal", {"222.", "2221", "2..1"});
  c.Add("dinosaur", "animal", {"3...", "32..", ".2221", ".2.2."});
  c.Add("camel", "animal", {"..3.3.", "123332", ".2...2"});
  c.Add("owl", "animal", {"3.3", "333", "222"});
  c.Add("penguin", "animal", {".3.", "232", ".1."});
  c.Add("robot", "figure", {".3.", "333", "2.2"});
  c.Add("snowman", "figure", {".3.", "232", ".2."});
  c.Add("king", "figure", {"4.4", "434", "2.2"});
  c.Add("windmill", "house", {"1.1", ".4.", "1.1"});
  c.Add("mountain", "landscape", {".12.", "1331", "1221", ".11."});
  c.Add("volcano", "landscape", {"1221", "2112", "2112", "1221"});
  c.Add("hill with a path", "landscape", {"1221", "2332", "1.21"});
  c.Add("tractor", "vehicle", {"2.1", "3321", "2.1"});
  c.Add("fire engine", "vehicle", {"3322", "3322"});
  c.Add("bus", "vehicle", {"22221", "22221"});
  c.Add("digger", "vehicle", {"3...", "3221", "3221"});
  c.Add("steam engine", "vehicle", {"2..3.", "22222", "2...2"});
  c.Add("aeroplane", "vehicle", {"..1..", "11211", "..2..", ".111."});
  c.Add("castle tower", "castle", {"3.3", "222", "3.3"});
  c.Add("little castle", "castle", {"3223", "2..2", "3223"});
  c.Add("castle with a keep", "castle", {"2222", "2442", "2442", "2222"});
  c.Add("gate house", "castle", {"3..3", "3223"});
  c.Add("pyramid", "pyramid", {"111", "121", "111"});
  c.Add("stepped pyramid", "pyramid", {"11111", "12221", "12321", "12221", "11111"});
  c.Add("arch bridge", "bridge", {"12321"});
  c.Add("wide bridge", "bridge", {"12221", "12221"});
  c.Add("long bridge", "bridge", {"122221", "122221"});
  c.Add("sandcastle", "castle", {"2.2", "323", "2.2"});
  c.Add("tower block", "city", {"44", "44", "22"});
  c.Add("skyscraper", "city", {"111", "151", "111"});
  c.Add("two towers", "city", {"3.4", "3.4"});
  c.Add("little street", "city", {"23142"});
  c.Add("hedge maze", "garden", {"2222", "2..2", "22.2"});
  c.Add("swing", "garden", {"3..3", "1..1"});
  c.Add("climbing frame", "garden", {"3333", "2..2", "1111"});
  c.Add("treehouse", "tree", {".33", ".33", "1.."});
  c.Add("cupcake", "food", {".2.", "232", ".2."});
  c.Add("wedding cake", "food", {"11111", "12221", "12321", "12221", "11111"});
  c.Add("layer cake", "food", {"1111", "1221", "1221", "1111"});
  c.Add("teapot", "food", {".2..", "1332", ".2.."});
  c.Add("ice cream cone", "food", {"33", "33", ".2", ".1"});
  c.Add("watch tower", "tower", {"22", "44", "11"});
  c.Add("clock tower", "tower", {".5.", "232", "232"});
  c.Add("bell tower", "tower", {"2222", "2552", "2552", "2222"});
  c.Add("stage", "house", {"3333", "1111", "1111"});
  c.Add("garage", "house", {"2222", "2222", "1..1"});
  c.Add("shop", "house", {"333", "222", "1.1"});
  c.Add("school", "house", {"22422", "22422", "11.11"});
  c.Add("farm", "house", {"2322", "2322", "..11", "..11"});
  c.Add("piano", "furniture", {"333", "111"});
  c.Add("bookshelf", "furniture", {"3333", "1..1"});
  c.Add("robot dog", "animal", {"3...", "3222", "1..1"});
  c.Add("crocodile", "animal", {"1.1.1..", "2222211", "1.1.1.."});
  c.Add("whale", "animal", {"1.....", "122221", "1.1..."});
  c.Add("letter A standing", "letter", {"131", "1.1"});
  c.Add("letter U standing", "letter", {"313"});
  c.Add("letter L standing", "letter", {"311"});
  c.Add("letter E standing", "letter", {"3", "2", "3"});
  c.Add("letter M standing", "letter", {"32323"});
  c.Add("letter W standing", "letter", {"31313"});
}

// Shapes drawn by rule: more sizes of the same idea than one would draw by hand.
void AddFamilies(Catalogue& c) {
  const auto n = [](int v) { return std::to_string(v); };
  // Stairs: a flight of `steps` steps, `width` cells wide, maybe with a landing at the top.
  for (int steps = 2; steps <= 5; ++steps)
    for (int width = 1; width <= 4; ++width)
      for (int landing = 0; landing <= 1; ++landing) {
        Heights s(steps + landing, width);
        for (int x = 0; x < steps + landing; ++x)
          for (int z = 0; z < width; ++z) s.Set(x, z, std::min(x + 1, steps));
        c.Add("stairs of " + n(steps) + (landing ? " with a landing" : "") + ", " + n(width) + " wide", "stairs", s,
              landing ? "stairs with a landing" : "stairs");
      }
  // Up-and-down stairs: a hill to climb over.
  for (int top = 2; top <= 4; ++top)
    for (int width = 1; width <= 3; ++width)
      for (int deck = 1; deck <= 3; ++deck) {
        const int len = 2 * (top - 1) + deck;
        Heights s(len, width);
        for (int x = 0; x < len; ++x)
          for (int z = 0; z < width; ++z) s.Set(x, z, std::min({x + 1, len - x, top}));
        c.Add("bridge " + n(top) + " high, " + n(width) + " wide", "bridge", s, "hill bridge");
      }
  // Corner stairs: steps going up along one side and on round the corner.
  for (int steps = 3; steps <= 5; ++steps) {
    Heights s(steps, steps);
    int i = 0;
    for (int x = 0; x < steps; ++x) s.Set(x, 0, std::min(++i, 5));
    for (int z = 1; z < steps; ++z) s.Set(steps - 1, z, std::min(++i, 5));
    c.Add("corner stairs of " + n(steps), "stairs", s, "corner stairs");
  }
  // Pyramids and stepped hills: the height grows by one with every ring towards the middle.
  for (int a = 3; a <= 7; ++a)
    for (int b = a; b <= std::min(a + 2, 7); ++b)
      for (int cap = 2; cap <= 4; ++cap) {
        Heights s(a, b);
        int top = 0;
        for (int x = 0; x < a; ++x)
          for (int z = 0; z < b; ++z) {
            const int ring = std::min({x, z, a - 1 - x, b - 1 - z}) + 1;
            s.Set(x, z, std::min(ring, cap));
            top = std::max(top, std::min(ring, cap));
          }
        if (top == cap) c.Add("pyramid " + n(a) + " by " + n(b) + ", " + n(cap) + " high", "pyramid", s, "pyramid");
      }
  // Towers on a hill: a square tower with a ring of ground around it.
  for (int core = 1; core <= 2; ++core)
    for (int tall = 3; tall <= 5; ++tall)
      for (int ground = 1; ground <= 2; ++ground) {
        const int side = core + 2;
        Heights s(side, side);
        for (int x = 0; x < side; ++x)
          for (int z = 0; z < side; ++z) {
            const bool inner = x >= 1 && x <= core && z >= 1 && z <= core;
            s.Set(x, z, inner ? tall : ground);
          }
        if (tall > ground + 1) c.Add("tower " + n(tall) + " high on a hill", "tower", s, "tower on a hill");
      }
  // Houses: walls `wall` high, a roof ridge one higher along the middle, sometimes a chimney at one end.
  for (int w = 3; w <= 6; ++w)
    for (int d = 3; d <= 5; d += 2)
      for (int wall = 1; wall <= 3; ++wall)
        for (int chimney = 0; chimney <= 1; ++chimney) {
          Heights s(w, d);
          for (int x = 0; x < w; ++x)
            for (int z = 0; z < d; ++z) s.Set(x, z, z == d / 2 ? wall + 1 : wall);
          if (chimney) s.Set(w - 1, d / 2 + 1, wall + 2);
          c.Add("house " + n(w) + " by " + n(d) + (chimney ? " with a chimney" : ""), "house", s,
                chimney ? "house with a chimney" : "house");
        }
  // Castles: a wall round a yard, towers at the corners, a gate at the front.
  for (int w = 4; w <= 7; ++w)
    for (int d = 4; d <= 6; ++d)
      for (int wall = 1; wall <= 2; ++wall) {
        Heights s(w, d);
        for (int x = 0; x < w; ++x)
          for (int z = 0; z < d; ++z) {
            const bool edgeX = x == 0 || x == w - 1, edgeZ = z == 0 || z == d - 1;
            if (edgeX && edgeZ)
              s.Set(x, z, wall + 2);
            else if (edgeX || edgeZ)
              s.Set(x, z, wall);
          }
        s.Set(w / 2, 0, 0);
        if (w % 2 == 0) s.Set(w / 2 - 1, 0, 0);
        c.Add("castle " + n(w) + " by " + n(d), "castle", s, "castle");
      }
  // A garden with a shed: a flat yard one or two blocks high with a raised block standing on it, in a corner,
  // at the back, or in the middle.
  for (int a = 3; a <= 5; ++a)
    for (int b = 3; b <= 5; ++b)
      for (int base = 1; base <= 2; ++base)
        for (int k = 1; k <= 2; ++k)
          for (int rise = 1; rise <= 2; ++rise)
            for (int where = 0; where < 3; ++where) {
              if (k >= a - 1 || k >= b - 1) continue;
              Heights s(a, b);
              const int px = where == 0 ? 0 : (a - k) / 2;  // a corner, else the middle of the row
              const int pz = where == 0 ? b - k : where == 1 ? b - k : (b - k) / 2;
              for (int x = 0; x < a; ++x)
                for (int z = 0; z < b; ++z) {
                  const bool raised = x >= px && x < px + k && z >= pz && z < pz + k;
                  s.Set(x, z, base + (raised ? rise : 0));
                }
              static const char* places[] = {"in a corner", "at the back", "in the middle"};
              const std::string what =
                  std::string(base == 1 ? "garden" : "terrace") + " with a " + (k == 1 ? "post" : "shed");
              c.Add(what + " " + places[where] + ", " + n(a) + " by " + n(b), "garden", s, what);
            }
  // Terraces: wide steps two cells deep.
  for (int steps = 2; steps <= 4; ++steps)
    for (int width = 2; width <= 5; ++width) {
      Heights s(2 * steps, width);
      for (int x = 0; x < 2 * steps; ++x)
        for (int z = 0; z < width; ++z) s.Set(x, z, x / 2 + 1);
      c.Add("terraces of " + n(steps) + ", " + n(width) + " wide", "stairs", s, "terraces");
    }
  // Little streets: houses of different heights side by side.
  const std::vector<std::vector<int>> streets = {{1, 2, 3},    {3, 1, 2},    {2, 4, 1},    {1, 3, 2, 4},   {4, 2, 3, 1},
                                                 {2, 1, 3, 2}, {1, 2, 3, 4}, {3, 4, 2, 1}, {2, 3, 1, 4, 2}};
  for (size_t i = 0; i < streets.size(); ++i)
    for (int depth = 1; depth <= 2; ++depth) {
      const auto& s = streets[i];
      Heights h(static_cast<int>(s.size()), depth);
      for (size_t x = 0; x < s.size(); ++x)
        for (int z = 0; z < depth; ++z) h.Set(static_cast<int>(x), z, s[x]);
      c.Add("street " + n(static_cast<int>(i + 1)) + (depth == 2 ? ", deep" : ""), "city", h, "street");
    }
  // Letters and numbers, flat and raised.
  for (const auto& [ch, rows] : Glyphs()) {
    const Heights g = Picture(rows);
    c.Add(std::string("letter ") + ch, "letter", g);
    c.Add(std::string("raised letter ") + ch, "letter", Raise(g, 1), std::string("letter ") + ch);
  }
}

// Things seen from the front, the way the child's camera first meets them: a row of column heights drawn along
// x and made one to three cells deep.
void AddSilhouettes(Catalogue& c) {
  struct Outline {
    const char* name;
    const char* family;
    std::vector<int> front;  // column heights from left to right
    std::vector<int> back;   // the back row, when it differs (empty: the same as the front)
  };
  const std::vector<Outline> outlines = {
      {"house with a pointed roof", "house", {2, 3, 4, 3, 2}, {}},
      {"little house with a pointed roof", "house", {2, 3, 2}, {}},
      {"house with a chimney on the roof", "house", {2, 3, 4, 3, 2}, {2, 3, 4, 4, 2}},
      {"castle wall", "castle", {3, 2, 3, 2, 3}, {}},
      {"castle with a high tower", "castle", {2, 2, 4, 2, 2}, {3, 2, 5, 2, 3}},
      {"fort", "castle", {3, 1, 1, 3}, {3, 3, 3, 3}},
      {"rocket ready to fly", "tower", {1, 4, 1}, {}},
      {"lighthouse by the sea", "tower", {1, 5, 1, 1}, {}},
      {"fir tree in the snow", "tree", {1, 2, 4, 2, 1}, {}},
      {"letter U wall", "letter", {3, 1, 3}, {}},
      {"letter L wall", "letter", {3, 1, 1}, {}},
      {"letter M wall", "letter", {3, 2, 1, 2, 3}, {}},
      {"chair from the side", "furniture", {3, 1}, {}},
      {"sofa", "furniture", {2, 1, 1, 1, 2}, {2, 2, 2, 2, 2}},
      {"bed with a headboard", "furniture", {3, 1, 1, 2}, {}},
      {"playground slide", "garden", {1, 2, 3, 3}, {3, 3, 3, 3}},
      {"car seen from the side", "vehicle", {1, 2, 2, 1}, {}},
      {"lorry", "vehicle", {3, 3, 2, 2, 2}, {}},
      {"steam train", "vehicle", {3, 2, 2, 4, 1}, {1, 2, 2, 2, 1}},
      {"dog seen from the side", "animal", {3, 2, 2, 2, 1}, {}},
      {"elephant with a trunk", "animal", {1, 3, 3, 3, 2}, {}},
      {"snail with a round shell", "animal", {1, 1, 3, 2}, {}},
      {"duck on the water", "animal", {2, 1, 1, 2}, {}},
      {"giraffe with a long neck", "animal", {4, 2, 2, 1}, {}},
      {"crocodile with open jaws", "animal", {2, 1, 1, 1, 2, 2}, {}},
      {"kangaroo", "animal", {1, 3, 2, 1}, {}},
      {"podium for three", "steps", {2, 3, 1}, {}},
      {"stairs up and down", "bridge", {1, 2, 3, 2, 1}, {}},
      {"ramp bridge", "bridge", {1, 2, 3, 3, 2, 1}, {}},
      {"city at night", "city", {3, 1, 4, 2, 3}, {}},
      {"skyline", "city", {2, 4, 1, 3, 5}, {}},
      {"wave", "landscape", {1, 2, 3, 2, 1, 2}, {}},
      {"mountains", "landscape", {1, 3, 2, 4, 1}, {}},
      {"robot", "figure", {2, 4, 2}, {1, 4, 1}},
      {"king on a throne", "figure", {2, 4, 2}, {3, 3, 3}},
  };
  for (const Outline& o : outlines)
    for (int depth = 1; depth <= 3; ++depth) {
      if (!o.back.empty() && depth == 1) continue;
      const int w = static_cast<int>(o.front.size());
      Heights s(w, depth);
      for (int x = 0; x < w; ++x)
        for (int z = 0; z < depth; ++z) s.Set(x, z, z == depth - 1 && !o.back.empty() ? o.back[x] : o.front[x]);
      c.Add(std::string(o.name) + (depth > 1 ? ", " + std::to_string(depth) + " deep" : ""), o.family, s, o.name);
    }
}

// Carvings: a flat picture standing raised on a plinth that covers its whole box, the way a statue is carved
// out of a block. Taking blocks away from a full grid until the picture stands out is what deconstruction is.
void AddCarvings(Catalogue& c) {
  std::vector<Shape> flats;
  for (const Shape& s : c.Shapes())
    if (s.family == "flat") flats.push_back(s);
  for (const auto& [ch, rows] : Glyphs()) flats.push_back({std::string("letter ") + ch, "flat", Picture(rows), ""});
  for (const Shape& f : flats) {
    if (f.h.Pieces() < 5) continue;
    for (int rim = 0; rim <= 1; ++rim)
      for (int plinth = 1; plinth <= 2; ++plinth)
        for (int raise = 1; raise <= 2; ++raise) {
          Heights s(f.h.nx + 2 * rim, f.h.nz + 2 * rim);
          for (int x = 0; x < s.nx; ++x)
            for (int z = 0; z < s.nz; ++z) s.Set(x, z, plinth + (f.h.Get(x - rim, z - rim) > 0 ? raise : 0));
          c.Add(f.name + " on a plinth", "carving", s);
        }
  }
}

// Two things side by side with a step of grass between them: a tree beside a house, a tower beside a wall.
void AddScenes(Catalogue& c) {
  struct Part {
    const char* name;
    std::vector<std::string> rows;
  };
  const std::vector<Part> parts = {
      {"a house", {"232", "232"}}, {"a tree", {".1.", "131", ".1."}},
      {"a tower", {"4", "4"}},     {"steps", {"123", "123"}},
      {"a tent", {"121"}},         {"a car", {"1221"}},
      {"a well", {"22", "22"}},    {"a wall", {"2", "2", "2"}},
      {"a snowman", {"3", "2"}},   {"a rocket", {".3.", "1.1"}},
      {"a bench", {"11", "22"}},   {"a podium", {"231"}},
      {"a shed", {"22", "11"}},    {"a lamp post", {"3"}},
      {"a pond", {"11", "11"}},    {"a slide", {"321"}},
  };
  for (size_t i = 0; i < parts.size(); ++i)
    for (size_t j = 0; j < parts.size(); ++j) {
      if (i == j) continue;
      const Heights a = Picture(parts[i].rows), b = Picture(parts[j].rows);
      for (int gap = 0; gap <= 1; ++gap) {
        Heights s(a.nx + gap + b.nx, std::max(a.nz, b.nz));
        for (int x = 0; x < a.nx; ++x)
          for (int z = 0; z < a.nz; ++z) s.Set(x, z, a.Get(x, z));
        for (int x = 0; x < b.nx; ++x)
          for (int z = 0; z < b.nz; ++z) s.Set(a.nx + gap + x, z, b.Get(x, z));
        const std::string first = std::min(parts[i].name, parts[j].name, std::less<std::string>());
        const std::string second = std::max(parts[i].name, parts[j].name, std::less<std::string>());
        c.Add(std::string(parts[i].name) + " and " + parts[j].name, "scene", s, first + " and " + second);
      }
    }
  // Three things in a row: a little village for the older children.
  const std::vector<Part> village = {{"a house", {"232", "232"}}, {"a tree", {".1.", "131", ".1."}},
                                     {"a tower", {"4", "4"}},     {"a car", {"1221"}},
                                     {"a tent", {"121"}},         {"a snowman", {"3", "2"}},
                                     {"a slide", {"321"}},        {"a well", {"22", "22"}}};
  for (size_t i = 0; i < village.size(); ++i)
    for (size_t j = 0; j < village.size(); ++j)
      for (size_t k = 0; k < village.size(); ++k) {
        if (i == j || j == k || i == k || i > k) continue;  // a row and its mirror image are one idea
        const Heights a = Picture(village[i].rows), b = Picture(village[j].rows), d = Picture(village[k].rows);
        Heights s(a.nx + b.nx + d.nx + 2, std::max({a.nz, b.nz, d.nz}));
        int x0 = 0;
        for (const Heights* p : {&a, &b, &d}) {
          for (int x = 0; x < p->nx; ++x)
            for (int z = 0; z < p->nz; ++z) s.Set(x0 + x, z, p->Get(x, z));
          x0 += p->nx + 1;
        }
        c.Add(std::string(village[i].name) + ", " + village[j].name + " and " + village[k].name, "village", s);
      }
}

// ---------------------------------------------------------------------------------------------------------------
// The difficulty model: what each folder allows. docs/levels.md explains the numbers.
enum Type { kCopy = 0, kSymmetry = 1, kDeconstruction = 2 };

struct FolderRules {
  int type, rank, count;
  int layersMin, layersMax;
  int sideMin, sideMax;
  bool square;  // the grid is turned by a quarter or half turn in play: keep its outline
  int piecesMin, piecesMax;
  int extrasMin, extrasMax;  // deconstruction: blocks to take away
  double hiddenMax;          // share of the model's columns whose top the starting view cannot see
  bool shapeMirrorFree;      // symmetry: not even a shifted copy of its own mirror image
};

// Level counts per folder are the level chooser's table of levels per exercise type and rank.
const std::vector<FolderRules>& Rules() {
  static const std::vector<FolderRules> r = {
      // type rank count layers sides sq pieces extras hidden mirror
      {kCopy, 0, 15, 1, 1, 3, 4, false, 4, 8, 0, 0, 0.0, false},
      {kCopy, 1, 15, 1, 2, 3, 5, false, 6, 12, 0, 0, 0.0, false},
      {kCopy, 2, 20, 2, 3, 4, 5, false, 9, 18, 0, 0, 0.10, false},
      {kCopy, 3, 25, 2, 4, 4, 6, false, 14, 26, 0, 0, 0.15, false},
      {kCopy, 4, 15, 3, 4, 5, 6, true, 18, 32, 0, 0, 0.15, false},
      {kCopy, 5, 15, 3, 5, 6, 7, true, 24, 42, 0, 0, 0.25, false},
      {kSymmetry, 0, 15, 1, 1, 3, 4, false, 4, 7, 0, 0, 0.0, false},
      {kSymmetry, 1, 15, 1, 2, 3, 5, false, 6, 10, 0, 0, 0.0, true},
      {kSymmetry, 2, 20, 2, 3, 3, 5, false, 8, 15, 0, 0, 0.10, true},
      {kSymmetry, 3, 25, 2, 3, 4, 5, false, 10, 18, 0, 0, 0.10, true},
      {kSymmetry, 4, 25, 2, 3, 4, 5, false, 12, 22, 0, 0, 0.15, true},
      {kSymmetry, 5, 25, 3, 4, 5, 6, false, 15, 30, 0, 0, 0.20, true},
      {kDeconstruction, 0, 15, 1, 1, 3, 4, false, 4, 10, 3, 6, 0.0, false},
      {kDeconstruction, 1, 15, 1, 2, 3, 4, false, 6, 14, 4, 10, 0.0, false},
      {kDeconstruction, 2, 25, 2, 2, 3, 4, false, 8, 20, 6, 14, 0.10, false},
      {kDeconstruction, 3, 25, 2, 3, 3, 5, false, 12, 30, 8, 20, 0.15, false},
      {kDeconstruction, 4, 15, 3, 3, 4, 5, true, 18, 50, 12, 28, 0.15, false},
      {kDeconstruction, 5, 15, 3, 4, 4, 5, true, 24, 60, 16, 36, 0.20, false},
  };
  return r;
}

// One shape fitted into one folder's grid.
struct Fit {
  const Shape* shape = nullptr;
  Heights grid;  // the whole grid, gridX x gridZ
  double difficulty = 0;
  std::string key;
};

// How hard a level is within its folder, in "pieces of work": blocks to place (or take away), with more for
// every layer, for columns the child must turn the camera to see, and for empty cells to find the place among.
double Difficulty(const FolderRules& r, const Heights& g) {
  const int pieces = g.Pieces(), layers = g.Layers();
  const int extras = g.nx * g.nz * layers - pieces;
  const double hidden = HiddenColumns(g);
  switch (r.type) {
    case kCopy:
      return pieces + 1.5 * (layers - 1) + 2.0 * hidden + 0.1 * (g.nx * g.nz - Footprint(g));
    case kSymmetry:
      return 1.2 * pieces + 1.5 * (layers - 1) + 2.0 * hidden + 0.1 * (g.nx * g.nz - Footprint(g));
    default:
      return extras + 0.2 * pieces + 1.5 * (layers - 1) + 1.0 * hidden;
  }
}

bool Keeps(const FolderRules& r, const Heights& g) {
  const int pieces = g.Pieces(), layers = g.Layers();
  if (layers < r.layersMin || layers > r.layersMax) return false;
  if (pieces < r.piecesMin || pieces > r.piecesMax) return false;
  if (g.nx < r.sideMin || g.nz < r.sideMin || g.nx > r.sideMax || g.nz > r.sideMax) return false;
  if (r.square && g.nx != g.nz) return false;
  if (HiddenColumns(g) > r.hiddenMax * Footprint(g) + 1e-9) return false;
  if (r.type == kDeconstruction) {
    const int extras = g.nx * g.nz * layers - pieces;
    if (extras < r.extrasMin || extras > r.extrasMax || 2 * extras > 3 * pieces) return false;
  }
  if (r.type == kSymmetry) {
    if (MirrorX(g) == g) return false;  // its mirror image is itself: nothing to mirror
    const Heights t = Trim(g);
    if (r.shapeMirrorFree && MirrorX(t) == t) return false;
    if (r.rank > 3 && (HalfTurn(g) == g || HalfTurn(t) == t)) return false;  // point symmetry from rank 4
  }
  return true;
}

// Tries the shape in its eight orientations, in a seeded order, and keeps the first that the folder allows.
bool FitShape(const FolderRules& r, const Shape& s, Rng& rng, Fit& out) {
  std::vector<Heights> orientations;
  for (int m = 0; m < 2; ++m) {
    Heights v = m ? MirrorX(s.h) : s.h;
    for (int q = 0; q < 4; ++q, v = QuarterTurn(v)) orientations.push_back(v);
  }
  for (size_t i = orientations.size(); i > 1; --i) std::swap(orientations[i - 1], orientations[rng.Below(int(i))]);
  // Half of the time the shape first tries to stand as it was drawn (facing the camera), or as its mirror image.
  if (rng.Below(2) == 0) {
    std::swap(orientations[0], *std::find(orientations.begin(), orientations.end(), rng.Below(2) ? MirrorX(s.h) : s.h));
  }

  for (const Heights& b : orientations) {
    // The grid: copy and symmetry give one free cell of room beyond the model, deconstruction fills its grid
    // (or leaves one more row to clear).
    std::vector<std::pair<int, int>> grids;
    if (r.type == kDeconstruction) {
      grids = {{b.nx, b.nz}, {b.nx + 1, b.nz}, {b.nx, b.nz + 1}, {b.nx + 1, b.nz + 1}};
    } else {
      const int room = r.rank >= 3 ? 1 + rng.Below(2) : 1;
      grids = {{std::max(b.nx + room, r.sideMin), std::max(b.nz + room, r.sideMin)}};
      if (r.rank == 0) grids.push_back({std::max(b.nx, r.sideMin), std::max(b.nz + 1, r.sideMin)});
    }
    for (auto [gx, gz] : grids) {
      if (r.square) gx = gz = std::max(gx, gz);
      if (gx > r.sideMax || gz > r.sideMax) continue;
      int ox = rng.Below(gx - b.nx + 1), oz = rng.Below(gz - b.nz + 1);
      // The first symmetry levels stand against the line, so the mirror image is easy to see.
      if (r.type == kSymmetry && r.rank <= 1 && rng.Below(3) > 0) ox = 0;
      Heights g(gx, gz);
      for (int x = 0; x < b.nx; ++x)
        for (int z = 0; z < b.nz; ++z) g.Set(ox + x, oz + z, b.Get(x, z));
      if (!Keeps(r, g)) continue;
      out = {&s, g, Difficulty(r, g), ShapeKey(g)};
      return true;
    }
  }
  return false;
}

// Drawn pictures before shapes made by rule: a yard with a post is a fine level but not a memorable one.
double Plainness(const FolderRules& r, const std::string& family) {
  if (family == "garden") return 2.0;
  if (family == "carving") return r.type == kDeconstruction ? 0.5 : 1.5;
  if (family == "scene" || family == "village") return 0.5;
  return 0;
}

// Picks the folder's levels: targets spread evenly over the difficulty the folder's candidates span, each taken
// by the nearest shape not yet used, preferring families the folder has not seen much of.
std::vector<Fit> PickLevels(const FolderRules& r, const std::vector<Fit>& candidates, std::set<std::string>& used,
                            std::set<std::string>& usedIdeas) {
  std::vector<Fit> pool = candidates;
  std::stable_sort(pool.begin(), pool.end(), [](const Fit& a, const Fit& b) { return a.difficulty < b.difficulty; });
  std::vector<Fit> picked;
  if (pool.empty()) return picked;
  // Keep the very easiest and very hardest out of reach of the spread: a rank should not open on its oddest level.
  const size_t lo = pool.size() / 20, hi = pool.size() - 1 - pool.size() / 20;
  const double dLo = pool[lo].difficulty, dHi = pool[hi].difficulty;
  const double step = std::max((dHi - dLo) / std::max(r.count - 1, 1), 0.5);
  std::map<std::string, int> families;
  std::set<std::string> keys, ideas;
  for (int i = 0; i < r.count; ++i) {
    const double target = r.count == 1 ? dLo : dLo + (dHi - dLo) * i / (r.count - 1);
    const Fit* best = nullptr;
    double bestCost = 0;
    for (const Fit& f : pool) {
      if (keys.count(f.key) || ideas.count(f.shape->idea)) continue;
      const int seen = families[f.shape->family];
      double cost = std::abs(f.difficulty - target) / step + 0.8 * seen * seen;
      cost += Plainness(r, f.shape->family);
      if (usedIdeas.count(f.shape->idea)) cost += 4;  // the same idea in another folder: fine, but rather not
      if (used.count(f.key)) cost += 1000;            // the very same level elsewhere in the game
      if (!best || cost < bestCost) best = &f, bestCost = cost;
    }
    if (!best) break;
    picked.push_back(*best);
    keys.insert(best->key);
    ideas.insert(best->shape->idea);
    ++families[best->shape->family];
  }
  for (const Fit& f : picked) used.insert(f.key), usedIdeas.insert(f.shape->idea);
  std::stable_sort(picked.begin(), picked.end(),
                   [](const Fit& a, const Fit& b) { return a.difficulty < b.difficulty; });
  return picked;
}

LevelFile::Matrix ToMatrix(const Heights& g) {
  LevelFile::Matrix m = LevelFile::MakeMatrix(g.Layers(), g.nx, g.nz);
  for (int x = 0; x < g.nx; ++x)
    for (int z = 0; z < g.nz; ++z)
      for (int y = 0; y < g.Get(x, z); ++y) m[y][x][z][0] = 2;  // 2: the block
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::string(argv[1]).rfind("--", 0) == 0) {
    std::fprintf(stderr, "usage: levelgen <out dir> [--index]\n  writes every packaged level into <out dir>\n");
    return 2;
  }
  const std::string out = argv[1];
  const bool index = argc > 2 && std::string(argv[2]) == "--index";

  Catalogue catalogue;
  AddPictures(catalogue);
  AddFamilies(catalogue);
  AddSilhouettes(catalogue);
  AddScenes(catalogue);
  AddCarvings(catalogue);

  std::set<std::string> used, usedIdeas;
  int written = 0;
  try {
    for (const FolderRules& r : Rules()) {
      Rng rng(0x5B10C5ull * 1000 + static_cast<uint64_t>(r.type * 10 + r.rank));
      std::vector<Fit> candidates;
      for (const Shape& s : catalogue.Shapes()) {
        Fit f;
        if (FitShape(r, s, rng, f)) candidates.push_back(f);
      }
      const std::vector<Fit> levels = PickLevels(r, candidates, used, usedIdeas);
      const std::string folder = std::to_string(r.type) + "_level" + std::to_string(r.rank);
      if (static_cast<int>(levels.size()) < r.count) {
        std::fprintf(stderr, "levelgen: only %zu of %d levels fit folder %s\n", levels.size(), r.count, folder.c_str());
        return 1;
      }
      const std::string dir = sb::Path::Combine(out, folder);
      sb::Directory::CreateDirectory(dir);
      for (size_t i = 0; i < levels.size(); ++i) {
        const Heights& g = levels[i].grid;
        const std::string file = "level" + std::to_string(i + 1) + ".dat";
        sb::File::WriteAllLines(sb::Path::Combine(dir, file), LevelFile::Write(r.type, 1, ToMatrix(g), g.Pieces()));
        ++written;
        if (index) {
          const int extras = g.nx * g.nz * g.Layers() - g.Pieces();
          std::printf("%s\t%s\t%s\t%dx%d\t%d\t%d\t%d\t%d\t%.1f\t(%zu candidates)\n", folder.c_str(), file.c_str(),
                      levels[i].shape->name.c_str(), g.nx, g.nz, g.Layers(), g.Pieces(), extras, HiddenColumns(g),
                      levels[i].difficulty, candidates.size());
        }
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "levelgen: %s\n", e.what());
    return 1;
  }
  std::fprintf(stderr, "levelgen: wrote %d levels into %s\n", written, out.c_str());
  return 0;
}
