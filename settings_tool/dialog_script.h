// Headless driving of the real dialog for automated tests. When the environment variable
// ORVANE_SETTINGS_TEST is set, its steps (separated by ';') run one after another once the
// dialog is on screen, through the same controls and notifications a player uses:
//   dump                 print the controls' texts and values on stdout
//   glyphs               print how many characters of the labels the fonts cannot draw
//   fullscreen=0|1  shadow=0|1  resolution=TEXT  choose=N (list entry N, from 0)
//   difficulty=N  deadzone=N    move a slider to position N
//   focus=fullscreen|shadow|resolution|difficulty|deadzone|save|cancel
//   press=save|cancel|enter|escape|close   click a button, press a key, close the window
//   snapshot=FILE.png    save a picture of the dialog (where the front end can)
// Messages go to stdout instead of message boxes. A step that fails, or a dialog still
// open 30 s (plus one per step) after the start, ends the program with status 3.
//
// The steps are the same for every front end; each one drives its own controls through
// a DialogDriver and runs the next step from its own timer.
#pragma once
#include <string>
#include <vector>

#include "settings_values.h"

inline constexpr const char* kDialogScriptVariable = "ORVANE_SETTINGS_TEST";

// What the dialog shows, as `dump` prints it.
struct DialogLook {
  std::string title;
  std::string fullscreenLabel, shadowLabel;
  std::string saveLabel, cancelLabel;
  bool saveIsDefault = false;
  std::vector<std::string> choices;  // the list, in the order shown
  int difficultyMin = 0, difficultyMax = 0;
  int deadzoneMin = 0, deadzoneMax = 0;
  DialogState state;
  std::string difficultyText, deadzoneText;
};

enum class DialogControl { fullscreen, shadow, resolution, difficulty, deadzone, save, cancel };
enum class DialogPress { save, cancel, enter, escape, close };

class DialogDriver {
 public:
  virtual ~DialogDriver() = default;
  virtual DialogLook Look() const = 0;
  virtual int MissingGlyphs() const = 0;
  virtual void SetCheck(DialogControl box, bool on) = 0;
  virtual void SetResolutionText(const std::string& text) = 0;
  virtual void ChooseResolution(int entry) = 0;
  virtual void MoveSlider(DialogControl slider, double position) = 0;
  virtual void Focus(DialogControl control) = 0;
  virtual void Press(DialogPress what) = 0;
  virtual bool Snapshot(const std::string& file) = 0;
};

class DialogScript {
 public:
  explicit DialogScript(const std::string& text);
  bool Done() const { return next_ == steps_.size(); }
  // Runs the next step; a step that fails ends the program.
  void RunNext(DialogDriver& driver);
  unsigned TimeLimitSeconds() const { return 30 + static_cast<unsigned>(steps_.size()); }
  [[noreturn]] static void GiveUp();

 private:
  std::vector<std::string> steps_;
  std::size_t next_ = 0;
};
