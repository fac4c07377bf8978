#include "app/input_replay.h"

#include <sstream>

#include "platform/fs.h"
#include "platform/keys.h"

bool ParseReplay(std::string_view text, std::vector<ReplayEvent>& out, std::string& error) {
  std::istringstream lines{std::string(text)};
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream in(line);
    ReplayEvent e;
    std::string kind;
    if (!(in >> e.step)) {
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;  // blank
      error = "line " + std::to_string(number) + ": " + line;
      return false;
    }
    in >> kind;
    bool point = true;
    if (kind == "move") e.kind = ReplayEvent::Move;
    else if (kind == "ldown") e.kind = ReplayEvent::LeftDown;
    else if (kind == "lup") e.kind = ReplayEvent::LeftUp;
    else if (kind == "rdown") e.kind = ReplayEvent::RightDown;
    else if (kind == "keydown") e.kind = ReplayEvent::KeyDown, point = false;
    else if (kind == "keyup") e.kind = ReplayEvent::KeyUp, point = false;
    else kind.clear();
    bool ok = !kind.empty() && e.step >= 0 && (in >> e.a) && (!point || (in >> e.b));
    if (!ok) {
      error = "line " + std::to_string(number) + ": " + line;
      return false;
    }
    out.push_back(e);
  }
  return true;
}

bool InputReplay::Load(const std::string& path, std::string& error) {
  std::string text;
  if (!platform::ReadWholeFile(path, text)) {
    error = "cannot read '" + path + "'";
    return false;
  }
  return ParseReplay(text, events_, error);
}

void InputReplay::Inject(long step) {
  while (next_ < events_.size() && events_[next_].step <= step) {
    const ReplayEvent& e = events_[next_++];
    switch (e.kind) {
      case ReplayEvent::Move: platform::PushMouseMoveEvent(e.a, e.b); break;
      case ReplayEvent::LeftDown: platform::PushMouseButtonEvent(1, true, e.a, e.b); break;
      case ReplayEvent::LeftUp: platform::PushMouseButtonEvent(1, false, e.a, e.b); break;
      case ReplayEvent::RightDown: platform::PushMouseButtonEvent(3, true, e.a, e.b); break;
      case ReplayEvent::KeyDown: platform::PushKeyEvent(e.a, true); break;
      case ReplayEvent::KeyUp: platform::PushKeyEvent(e.a, false); break;
    }
  }
}
