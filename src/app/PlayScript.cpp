/*
 * Turns the text of a play script into a list of checked steps and runs none of them. The text is
 * walked line by line: the comment is cut off, the rest is trimmed and split into words, and the
 * first word decides how the others are read. The small helpers work on views into the caller's
 * text, and only names and texts kept in a step are copied. The first bad line ends the parse with
 * a message and an empty list, so a caller gets a whole script or nothing.
 */
#include "app/PlayScript.hpp"

#include <charconv>
#include <cmath>
#include <system_error>

namespace app {

namespace {

// The newline is missing because the parser has already split at it; '\r' is here so that lines
// ending in "\r\n" read the same as plain ones.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Splits at runs of blanks.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && IsSpace(s[i])) ++i;
    size_t j = i;
    while (j < s.size() && !IsSpace(s[j])) ++j;
    // Blanks at the very end leave j equal to i, and no empty word is added for them.
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

bool ParseNumber(std::string_view w, float& out) {
  // from_chars does not take a leading '+'; a child's script may well have one.
  if (!w.empty() && w.front() == '+') w.remove_prefix(1);
  auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
  // The whole word has to be used up, so "12px" fails although from_chars reads the 12. It also
  // accepts "inf" and "nan", which isfinite turns away.
  return ec == std::errc() && end == w.data() + w.size() && std::isfinite(out);
}

bool ParseFrames(std::string_view w, int minimum, int& out) {
  if (!w.empty() && w.front() == '+') w.remove_prefix(1);
  auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
  // A fraction such as "2.5" stops at the point and fails the end check; a number too big for int
  // fails through ec. `out` may already be written when this returns false.
  return ec == std::errc() && end == w.data() + w.size() && out >= minimum && out <= kMaxScriptFrames;
}

}  // namespace

bool ParsePlayScript(std::string_view text, std::vector<ScriptStep>& steps, std::string& error) {
  steps.clear();
  // A byte-order mark some editors put at the start is not part of the first step.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  int lineNumber = 0;
  size_t start = 0;
  // The `<=` lets an empty text, or the empty piece after a last newline, have its pass; the
  // checks of `end` against the size then leave the loop.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    line = Trim(line);
    if (line.empty()) {
      if (end == text.size()) break;
      continue;
    }
    auto fail = [&](const std::string& what) {
      error = "line " + std::to_string(lineNumber) + ": " + what + " (\"" + std::string(line) + "\")";
      // Steps already read from good lines are dropped too, so half a script can never be played.
      steps.clear();
      return false;
    };
    const std::vector<std::string_view> w = Words(line);
    const std::string_view verb = w[0];
    // What follows the step's word, as one piece (names may hold blanks, as "Main Camera" does).
    const std::string_view rest = Trim(line.substr(verb.size()));
    ScriptStep s;
    // Kept so that a warning while the script plays can still name its line.
    s.line = lineNumber;
    if (verb == "tap" || verb == "press") {
      if (rest.empty()) return fail(std::string(verb) + " needs the name of what to " + std::string(verb));
      s.kind = verb == "tap" ? ScriptStep::Kind::Tap : ScriptStep::Kind::Press;
      s.name = std::string(rest);
    } else if (verb == "tapxy") {
      if (w.size() != 3) return fail("tapxy needs two numbers, X and Y");
      if (!ParseNumber(w[1], s.from.x) || !ParseNumber(w[2], s.from.y)) return fail("tapxy needs two numbers, X and Y");
      s.kind = ScriptStep::Kind::TapXY;
    } else if (verb == "drag") {
      if (w.size() != 6) return fail("drag needs X1 Y1 X2 Y2 and a number of frames");
      if (!ParseNumber(w[1], s.from.x) || !ParseNumber(w[2], s.from.y) || !ParseNumber(w[3], s.to.x) ||
          !ParseNumber(w[4], s.to.y))
        return fail("drag needs four numbers for its two points");
      if (!ParseFrames(w[5], 1, s.frames))
        return fail("drag needs a whole number of frames from 1 to " + std::to_string(kMaxScriptFrames));
      s.kind = ScriptStep::Kind::Drag;
    } else if (verb == "key") {
      if (w.size() != 2) return fail("key needs one key name");
      s.key = sb::KeyFromName(w[1]);
      if (s.key == sb::KeyCode::None) return fail("unknown key '" + std::string(w[1]) + "'");
      s.kind = ScriptStep::Kind::Key;
    } else if (verb == "wait") {
      if (w.size() != 2 || !ParseFrames(w[1], 0, s.frames))
        return fail("wait needs a whole number of frames from 0 to " + std::to_string(kMaxScriptFrames));
      s.kind = ScriptStep::Kind::Wait;
    } else if (verb == "log") {
      s.kind = ScriptStep::Kind::Log;
      s.name = std::string(rest);
    } else if (verb == "type") {
      // The text as written after the step's word and one blank; a '#' ends it as it ends every line.
      if (rest.empty()) return fail("type needs the text to type");
      s.kind = ScriptStep::Kind::Type;
      s.name = std::string(rest);
    } else {
      return fail("unknown step '" + std::string(verb) +
                  "'; the steps are tap, tapxy, press, drag, key, type, wait, log");
    }
    steps.push_back(std::move(s));
    if (end == text.size()) break;
  }
  return true;
}

}  // namespace app
