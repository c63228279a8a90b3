// The README answers a newcomer's first questions, and names every key a play script can press.
#include <gtest/gtest.h>

#include <string>

#include "app/Options.hpp"
#include "platform/Files.hpp"
#include "platform/Input.hpp"

namespace {

std::string Readme() { return sb::File::ReadAllText(std::string(SB_SOURCE_DIR) + "/README.md"); }

TEST(Readme, NamesEveryKeyAPlayScriptCanPress) {
  const std::string readme = Readme();
  for (std::string_view name : sb::KeyNames()) {
    // Letters and digits are given as ranges ("`a` to `z`", "`0` to `9`", "`f1` to `f12`").
    if (name.size() == 1 || (name.size() <= 3 && name[0] == 'f' && name != "f1" && name != "f12")) continue;
    EXPECT_NE(readme.find("`" + std::string(name) + "`"), std::string::npos) << "the README lacks key " << name;
  }
  for (const char* range : {"`a` to `z`", "`0` to `9`"})
    EXPECT_NE(readme.find(range), std::string::npos) << range;
}

TEST(Readme, AnswersANewcomersFirstQuestions) {
  const std::string readme = Readme();
  const char* answers[] = {
      "needs a display",         // a window, or
      "`--headless`",            // the way without one
      "xvfb-run",                // a virtual display
      "after `./setup.sh play` goes to the game",
      "Tap or click",            // how to play
      "top of a block",          //
      "check button",            //
      "right button",            // turning with the mouse
      "wheel to tilt",           // tilting
      "middle button",           // zooming
      "pinch two fingers",       // with fingers
      "Where progress is kept",  //
      "Skill.dat",               //
      "`--verbose`",             // the developers' lines
  };
  for (const char* a : answers) EXPECT_NE(readme.find(a), std::string::npos) << "the README does not say: " << a;
  // Every option the program takes is in the usage text the README points to; the newcomer's own are named.
  EXPECT_NE(app::Usage().find("--verbose"), std::string::npos);
}

}  // namespace
