/*
 * Splits a test script into steps and runs them one at a time against a DialogDriver. Each step is
 * "name" or "name=arg". RunStep maps the name to a driver call and reports whether the step was
 * known and succeeded. A failed step, or GiveUp, prints a message on stderr and ends the process
 * with status 3.
 */
#include "dialog_script.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

std::vector<std::string> SplitSteps(const std::string& text) {
  std::vector<std::string> steps;
  std::size_t pos = 0;
  // The <= lets the text after the last ';' become a step, and empty pieces are dropped:
  // "dump;;press=save;" yields two steps and "" yields none.
  while (pos <= text.size()) {
    std::size_t end = text.find(';', pos);
    if (end == std::string::npos) end = text.size();
    if (end > pos) steps.push_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return steps;
}

std::optional<DialogControl> ControlNamed(const std::string& name) {
  static const struct {
    const char* name;
    DialogControl control;
  } kNames[] = {
      {"fullscreen", DialogControl::fullscreen}, {"shadow", DialogControl::shadow},
      {"resolution", DialogControl::resolution}, {"difficulty", DialogControl::difficulty},
      {"deadzone", DialogControl::deadzone},     {"save", DialogControl::save},
      {"cancel", DialogControl::cancel},
  };
  for (const auto& n : kNames)
    if (name == n.name) return n.control;
  return std::nullopt;
}

std::optional<DialogPress> PressNamed(const std::string& name) {
  if (name == "save") return DialogPress::save;
  if (name == "cancel") return DialogPress::cancel;
  if (name == "enter") return DialogPress::enter;
  if (name == "escape") return DialogPress::escape;
  if (name == "close") return DialogPress::close;
  return std::nullopt;
}

// Every text the player sees, and the values behind them.
void Dump(const DialogLook& look) {
  const DialogState& s = look.state;
  std::printf("title=%s\n", look.title.c_str());
  std::printf("checks=%s,%s\n", look.fullscreenLabel.c_str(), look.shadowLabel.c_str());
  std::printf("buttons=%s,%s default=%s\n", look.saveLabel.c_str(), look.cancelLabel.c_str(),
              look.saveIsDefault ? "save" : "none");
  std::string choices;
  for (const std::string& c : look.choices) choices += (choices.empty() ? "" : ",") + c;
  std::printf("choices=%s\n", choices.c_str());
  std::printf("range difficulty=%d..%d deadzone=%d..%d\n", look.difficultyMin, look.difficultyMax,
              look.deadzoneMin, look.deadzoneMax);
  std::printf("fullscreen=%d shadow=%d resolution=%s\n", s.fullscreen, s.shadow, s.resolution.c_str());
  std::printf("difficulty=%d %s\n", s.difficultyPos, look.difficultyText.c_str());
  std::printf("deadzone=%d %s\n", s.deadzonePos, look.deadzoneText.c_str());
}

bool RunStep(DialogDriver& driver, const std::string& step) {
  std::size_t eq = step.find('=');
  std::string name = step.substr(0, eq);
  // A step without '=' uses the whole step as its name and an empty argument.
  std::string arg = eq == std::string::npos ? "" : step.substr(eq + 1);
  if (name == "dump") {
    Dump(driver.Look());
  } else if (name == "glyphs") {
    std::printf("missing glyphs=%d\n", driver.MissingGlyphs());
  } else if (name == "fullscreen" || name == "shadow") {
    // Both names are in the table, so the lookup always has a value; any argument but exactly "1"
    // unchecks.
    driver.SetCheck(*ControlNamed(name), arg == "1");
  } else if (name == "resolution") {
    driver.SetResolutionText(arg);
  } else if (name == "choose") {
    // atoi and atof give 0 for text that is not a number, so a bad argument picks entry 0 or
    // position 0 instead of failing.
    driver.ChooseResolution(std::atoi(arg.c_str()));
  } else if (name == "difficulty" || name == "deadzone") {
    driver.MoveSlider(*ControlNamed(name), std::atof(arg.c_str()));
  } else if (name == "focus") {
    std::optional<DialogControl> control = ControlNamed(arg);
    // An unknown control name fails the step instead of acting on some other control.
    if (!control) return false;
    driver.Focus(*control);
  } else if (name == "press") {
    std::optional<DialogPress> press = PressNamed(arg);
    if (!press) return false;
    driver.Press(*press);
  } else if (name == "snapshot") {
    return driver.Snapshot(arg);
  } else {
    return false;
  }
  return true;
}

}  // namespace

DialogScript::DialogScript(const std::string& text) : steps_(SplitSteps(text)) {}

void DialogScript::RunNext(DialogDriver& driver) {
  // Must only be called while Done is false: the index is not bounds-checked.
  const std::string& step = steps_[next_++];
  if (!RunStep(driver, step)) {
    std::fprintf(stderr, "orvane-settings: test step failed: %s\n", step.c_str());
    std::exit(3);
  }
  // Flushing after each step lets a process reading stdout see that step's output before the next
  // one runs.
  std::fflush(stdout);
}

void DialogScript::GiveUp() {
  std::fprintf(stderr, "orvane-settings: test script timed out\n");
  std::exit(3);
}
