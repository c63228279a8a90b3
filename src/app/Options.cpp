/*
 * Turns the command line into an Options value and holds the usage text. ParseOptions reads the
 * arguments once from left to right into a local Options, stops at the first error, then refuses
 * options that exclude each other, and only at the end hands the result to the caller. Usage is
 * fixed text, not built from the parser, so a new option needs both a branch in the chain and a
 * line there.
 */
#include "app/Options.hpp"

#include <charconv>
#include <cstdint>

namespace app {

namespace {

// A whole decimal number in [lo, hi], nothing else around it.
template <class T>
bool ParseNumber(const std::string& s, T lo, T hi, T& out) {
  // from_chars takes a minus sign for signed types, so without this test "-0" would pass as 0
  // where the lower bound is 0.
  if (s.empty() || s[0] == '+' || s[0] == '-') return false;
  T v{};
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The end test refuses trailing text such as "12px", and ec refuses numbers too large for T.
  // `out` keeps its old value on every failure.
  if (ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi) return false;
  out = v;
  return true;
}

// Largest width or height that --size takes, inclusive: 16384 passes, 16385 is refused.
constexpr int kMaxSide = 16384;

}  // namespace

std::string Usage() {
  return "usage: starblocks [options]\n"
         "  --data-dir DIR      keep the players' files in DIR (default: the per-user data folder)\n"
         "  --levels-dir DIR    read the level files from DIR (default: the installed data/levels)\n"
         "  --size WxH          window or virtual screen size in pixels (default 1280x720)\n"
         "  --fullscreen        start in full screen (F11 toggles it)\n"
         "  --headless          run without a window, sound or GPU, 1/60 s per frame\n"
         "  --play-as NAME      start as this player in the building scene\n"
         "  --autoplay N        play N levels by itself through taps, as a child would\n"
         "  --script FILE       play the steps of a play script\n"
         "  --frames N          quit after N frames\n"
         "  --screenshot FILE   save the last frame as a PNG picture\n"
         "  --seed N            seed the random numbers with N\n"
         "  --touch             behave as a phone: the mouse acts as a finger\n"
         "  --stats             print one line of frame statistics at exit\n"
         "  --editor            open the level editor: build a model and save it as a level in the\n"
         "                      data folder's Models folder\n"
         "  --play-level FILE   play one level file, such as one saved by the level editor, as practice\n"
         "  --verbose           also log the lines meant for the game's developers (full paths, record keeping)\n"
         "  --bench-scene       show the renderer's measuring scene (300 blocks, shadows, light shafts,\n"
         "                      a full interface) instead of the game\n"
         "  --export-progress DIR  write every player's progress into a new folder in DIR (a CSV file per\n"
         "                      player, one for all players, and the graph of each exercise type as PNG)\n"
         "                      and quit\n"
         "  --quality N         draw at quality step N from 0 (the full look) to 5 and keep it: 1 without light\n"
         "                      shafts, 2 also with harder shadow edges, 3 also the 3D scene at 3/4 of the window's\n"
         "                      resolution, 4 at 1/2, 5 at 1/3 (the interface stays sharp). Without it a window run steps\n"
         "                      down by itself when frames come too slowly, and back up when there is room\n"
         "                      (a run with --screenshot keeps step 0 unless --quality says otherwise)\n"
         "  --help              show this list\n";
}

// An option given twice takes its last value, and --help does not end the parsing, so a later bad
// option still makes the call fail. With no arguments after the program name the defaults are
// returned.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
  Options o;
  for (size_t i = 1; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> inlineValue;
    if (name.rfind("--", 0) == 0) {
      // Only the first '=' splits, so the value may hold more of them: "--data-dir=a=b" gives the
      // name "--data-dir" and the value "a=b".
      size_t eq = name.find('=');
      if (eq != std::string::npos) {
        inlineValue = name.substr(eq + 1);
        name.resize(eq);
      }
    }
    // The three helpers below share `name`, `inlineValue`, `error` and the loop index by
    // reference, so they always act on the current argument. A switch refuses any attached value,
    // even "--headless=1".
    auto flag = [&](bool& target) {
      if (inlineValue) {
        error = name + " takes no value";
        return false;
      }
      target = true;
      return true;
    };
    // Taking the value from the next argument advances the loop index, so that argument is not
    // parsed again as an option. A value that itself begins with "--" has to be attached with '='.
    // One with a single dash, such as "-5", is taken here and left to the number check to refuse.
    auto value = [&](std::string& target) {
      if (inlineValue) {
        target = *inlineValue;
      } else if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
        target = args[++i];  // the next option is never taken for a missing value
      } else {
        error = name + " needs a value";
        return false;
      }
      // Catches "--script=" and an empty argument. The exclusion checks after the loop rely on
      // this: for a text option an empty string means that it was not given.
      if (target.empty()) {
        error = name + " needs a value";
        return false;
      }
      return true;
    };
    // Accepts lo to 1000000000. The target stays unset on failure, so a set optional always holds
    // a number in range.
    auto count = [&](std::optional<int>& target, int lo) {
      std::string v;
      if (!value(v)) return false;
      int n = 0;
      if (!ParseNumber(v, lo, 1000000000, n)) {
        error = name + " expects a whole number of at least " + std::to_string(lo) + ", got '" + v + "'";
        return false;
      }
      target = n;
      return true;
    };

    bool ok = true;
    if (name == "--help" || name == "-h") {
      ok = flag(o.help);
    } else if (name == "--fullscreen") {
      ok = flag(o.fullscreen);
    } else if (name == "--headless") {
      ok = flag(o.headless);
    } else if (name == "--touch") {
      ok = flag(o.touch);
    } else if (name == "--stats") {
      ok = flag(o.stats);
    } else if (name == "--editor") {
      ok = flag(o.editor);
    } else if (name == "--play-level") {
      ok = value(o.playLevel);
    } else if (name == "--verbose") {
      ok = flag(o.verbose);
    } else if (name == "--bench-scene") {
      ok = flag(o.benchScene);
    } else if (name == "--export-progress") {
      ok = value(o.exportProgress);
    } else if (name == "--data-dir") {
      ok = value(o.dataDir);
    } else if (name == "--levels-dir") {
      ok = value(o.levelsDir);
    } else if (name == "--play-as") {
      ok = value(o.playAs);
    } else if (name == "--script") {
      ok = value(o.script);
    } else if (name == "--screenshot") {
      ok = value(o.screenshot);
    } else if (name == "--frames") {
      ok = count(o.frames, 1);
    } else if (name == "--quality") {
      std::string v;
      int q = 0;
      ok = value(v);
      // Testing `ok` first keeps the "needs a value" message from being replaced by this one.
      if (ok && !ParseNumber(v, 0, 5, q)) {
        error = "--quality expects a quality step from 0 (the full look) to 5, got '" + v + "'";
        ok = false;
      }
      if (ok) o.quality = q;
    } else if (name == "--autoplay") {
      ok = count(o.autoplay, 1);
    } else if (name == "--seed") {
      std::string v;
      uint32_t s = 0;
      ok = value(v);
      // The type is spelled out because the bounds 0 and UINT32_MAX have different types and T
      // could not be deduced from them. 4294967296 does not fit and is refused.
      if (ok && !ParseNumber<uint32_t>(v, 0, UINT32_MAX, s)) {
        error = "--seed expects a whole number from 0 to 4294967295, got '" + v + "'";
        ok = false;
      }
      if (ok) o.seed = s;
    } else if (name == "--size") {
      std::string v;
      ok = value(v);
      if (ok) {
        // "1280x720" splits at index 4 into "1280" and "720". "1280x" fails on its empty second
        // half, and "1x2x3" fails because "2x3" is not a whole number. Width and height are stored
        // together or not at all.
        size_t x = v.find('x');
        int w = 0, h = 0;
        if (x == std::string::npos || !ParseNumber(v.substr(0, x), 1, kMaxSide, w) ||
            !ParseNumber(v.substr(x + 1), 1, kMaxSide, h)) {
          error = "--size expects WIDTHxHEIGHT in pixels (for example 1280x720), got '" + v + "'";
          ok = false;
        } else {
          o.width = w;
          o.height = h;
        }
      }
    } else {
      // Stray words without dashes end here too. The message quotes the whole argument, including
      // any "=value" that was cut from `name`.
      error = "unknown option '" + args[i] + "'";
      ok = false;
    }
    if (!ok) return false;
  }
  // These checks wait until all arguments are read, so the order of the options on the command
  // line makes no difference.
  if (o.autoplay && !o.script.empty()) {
    error = "--autoplay and --script cannot be used together";
    return false;
  }
  if (o.benchScene && (o.autoplay || !o.script.empty() || !o.playAs.empty())) {
    error = "--bench-scene shows only the measuring scene: it cannot be used with --autoplay, --script or --play-as";
    return false;
  }
  // --script is left out of this list and the next on purpose of the conditions themselves: a play
  // script is accepted together with --editor or --play-level.
  if (o.editor && (o.autoplay || !o.playAs.empty() || o.benchScene || !o.playLevel.empty())) {
    error = "--editor opens the level editor: it cannot be used with --autoplay, --play-as, --play-level or --bench-scene";
    return false;
  }
  if (!o.playLevel.empty() && (o.autoplay || !o.playAs.empty() || o.benchScene)) {
    error = "--play-level plays one level file: it cannot be used with --autoplay, --play-as or --bench-scene";
    return false;
  }
  // The only write to `out`: after a false return the caller's options are unchanged.
  out = std::move(o);
  return true;
}

}  // namespace app
