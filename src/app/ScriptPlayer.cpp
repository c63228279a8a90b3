// The play-script player (--script FILE): plays the steps of a play script (PlayScript.hpp) one after another
// through the same input path as real fingers. A step starts only once every frame of input of the one before
// it has been delivered. A tap on an object that is not there, or not on the screen, is written to the log and
// the script goes on, as a child's tap on nothing would.
#include <memory>

#include "app/App.hpp"
#include "app/PlayInput.hpp"
#include "app/PlayScript.hpp"
#include "platform/Platform.hpp"

namespace app {

namespace {

class ScriptPlayer final : public Driver {
 public:
  explicit ScriptPlayer(std::vector<ScriptStep> steps)
      : steps_(std::move(steps)), fingers_(Fingers::PlatformUsesTouch()) {}

  void BeforeFrame(sb::World& world) override {
    watch_.Observe();
    // The first scene is still being loaded: nothing to tap yet.
    if (sb::SceneManager::activeSceneIndex() < 0) return;
    // Steps without input of their own (logs, empty waits) run at once, up to the next one that has input.
    while (!fingers_.Busy() && next_ < steps_.size()) Run(steps_[next_++]);
    fingers_.Deliver(world.pendingInput());
    // Typed text goes in with this frame, through the same path as a keyboard's.
    if (!typing_.empty()) {
      world.pendingInput().Text(typing_);
      typing_.clear();
    }
  }

  void AfterFrame() override { watch_.Observe(); }
  bool Finished() const override { return next_ >= steps_.size() && !fingers_.Busy(); }
  int levelsWon() const override { return watch_.won(); }
  int levelsFailed() const override { return watch_.failed(); }

 private:
  void Run(const ScriptStep& s) {
    using K = ScriptStep::Kind;
    switch (s.kind) {
      case K::Tap: {
        sb::GameObject* obj = sb::GameObject::Find(s.name);
        if (!obj) return Note(s, "no object named '" + s.name + "' to tap");
        auto p = ScreenPointOf(obj);
        if (!p) return Note(s, "'" + s.name + "' is not on the screen");
        fingers_.Tap(*p);
        return;
      }
      case K::TapXY:
        fingers_.Tap(s.from);
        return;
      case K::Press: {
        sb::GameObject* e = FindElement(s.name);
        if (!e || !e->activeInHierarchy()) return Note(s, "no interface element '" + s.name + "' is shown");
        const sb::Rect r = e->GetComponent<sb::RectTransform>()->GetScreenRect();
        // At its centre, whatever is in front there: a finger presses where it sees the button.
        fingers_.Tap({r.x + r.width / 2, r.y + r.height / 2});
        return;
      }
      case K::Drag:
        fingers_.Drag(s.from, s.to, s.frames);
        return;
      case K::Key:
        fingers_.Key(s.key);
        return;
      case K::Wait:
        fingers_.Wait(s.frames);
        return;
      case K::Log:
        sb::Debug::Log(s.name);
        return;
      case K::Type:
        if (!sb::Ui::focusedInputField()) Note(s, "no text field has the focus to type '" + s.name + "' into");
        typing_ += s.name;
        fingers_.Wait(1);  // the text takes its frame; the next step comes after it
        return;
    }
  }

  static void Note(const ScriptStep& s, const std::string& what) {
    sb::Debug::LogWarning("Play script line " + std::to_string(s.line) + ": " + what);
  }

  std::vector<ScriptStep> steps_;
  size_t next_ = 0;
  std::string typing_;
  Fingers fingers_;
  LevelWatch watch_;
};

}  // namespace

std::unique_ptr<Driver> MakeScriptPlayer(const std::string& path, std::string& error) {
  std::string text;
  try {
    if (!sb::File::Exists(path)) {
      error = "no play script at '" + path + "'";
      return nullptr;
    }
    text = sb::File::ReadAllText(path);
  } catch (const std::exception& e) {
    error = "cannot read the play script '" + path + "': " + e.what();
    return nullptr;
  }
  std::vector<ScriptStep> steps;
  std::string why;
  if (!ParsePlayScript(text, steps, why)) {
    error = "play script '" + path + "', " + why;
    return nullptr;
  }
  return std::make_unique<ScriptPlayer>(std::move(steps));
}

}  // namespace app
