#include "app/data_check.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "app/bind.h"
#include "app/frame.h"
#include "app/game.h"
#include "app/scene.h"
#include "app/settings.h"
#include "audio/sound_system.h"
#include "data/config_file.h"
#include "platform/ascii.h"
#include "platform/fs.h"
#include "platform/sound.h"
#include "platform/text.h"
#include "script/command.h"
#include "script/host.h"
#include "shell/paths.h"
#include "shell/report.h"

namespace {

namespace fs = std::filesystem;

// Every command that reads data files, in no particular order.
constexpr const char* kLoadCommands[] = {
    "Frame.LoadGlobalSoundFromDir", "Scene.LoadSoundFromDir",     "GUI.LoadFromFile",
    "SUI.LoadFromFile",             "Scene.LoadOEFromFile",       "Scene.LoadObject3DFromListFile",
    "Scene.LoadObject3DBBFromDir",  "Scene.LoadFeatureFromDir",   "Scene.LoadAnimationFromDir",
    "Scene.LoadStripesFromDir",     "Scene.LoadUnitsFromDir",     "Scene.LoadFormationsFromDir",
    "Scene.LoadWeaponsFromDir",     "Terrain.LoadFromFile",       "GAnim2D.LoadFromDir",
};

// Words of the engine's own message texts, never names in a data file.
const std::set<std::string> kMessageWords = {
    "error", "load", "cant", "can't", "find", "data", "file", "mesh", "animfile", "warning", "not", "found",
    "no",    "the",  "of",   "is",    "in",   "a",    "tex",  "open", "shader",   "obj3d",   "failed", "type", "at"};

std::string Trimmed(std::string_view s) {
  std::size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string_view::npos) return {};
  std::size_t e = s.find_last_not_of(" \t\r");
  return std::string(s.substr(b, e - b + 1));
}

std::vector<std::string> SplitArgs(std::string_view text) {
  std::vector<std::string> args;
  std::string cur;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted) {
      args.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  args.push_back(cur);
  for (std::string& a : args) {
    a = Trimmed(a);
    if (a.size() >= 2 && a.front() == '"' && a.back() == '"') a = a.substr(1, a.size() - 2);
  }
  return args;
}

struct Message {
  report::Kind kind;
  std::string text;
};
std::vector<Message> g_messages;
std::vector<std::string> g_opened;  // engine paths the current load read
std::vector<std::pair<std::string, std::string>> g_sounds;  // folder, name of samples that did not load

void Collect(report::Kind kind, std::string_view text) { g_messages.push_back({kind, std::string(text)}); }

std::vector<std::string> Tokens(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  auto flush = [&] {
    if (cur.size() >= 2 && !kMessageWords.count(ascii::Lower(cur))) out.push_back(cur);
    cur.clear();
  };
  for (char c : text) {
    if (c == ':' || c == ',' || c == ' ' || c == '\t' || c == '=' || c == '"' || c == '(' || c == ')') flush();
    else cur += c;
  }
  flush();
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
  return out;
}

bool NamePart(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || (c & 0x80); }

// The first line (from 1) holding token as a whole name outside a comment, or 0; in
// keys (the text before "=") or else in section names and values.
int LineOf(const std::vector<std::string>& lines, const std::string& token, bool inKeys) {
  const std::string want = ascii::Lower(token);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string line = ascii::Lower(lines[i]);
    if (std::size_t c = line.find("//"); c != std::string::npos) line.resize(c);
    const std::size_t eq = line.find('=');
    if (inKeys) line.resize(eq == std::string::npos ? 0 : eq);
    else if (eq != std::string::npos) line.replace(0, eq + 1, eq + 1, ' ');
    for (std::size_t at = line.find(want); at != std::string::npos; at = line.find(want, at + 1)) {
      const bool before = at == 0 || !NamePart(line[at - 1]);
      const bool after = at + want.size() >= line.size() || !NamePart(line[at + want.size()]);
      if (before && after) return static_cast<int>(i + 1);
    }
  }
  return 0;
}

// The first line (from 1) with a section name or a value of three or more characters
// that the lower-cased message holds, or 0.
int LineHeldBy(const std::vector<std::string>& lines, const std::string& message) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string line = ascii::Lower(lines[i]);
    if (std::size_t c = line.find("//"); c != std::string::npos) line.resize(c);
    std::string piece;
    for (std::size_t at = 0; at <= line.size(); ++at) {
      const char c = at < line.size() ? line[at] : ',';
      if (c == '=' || c == ',' || c == ';' || c == '[' || c == ']') {
        piece = Trimmed(piece);
        const bool number = !piece.empty() && piece.find_first_not_of("0123456789.-+ ") == std::string::npos;
        if (piece.size() >= 3 && !number && c != '=' && message.find(piece) != std::string::npos)
          return static_cast<int>(i + 1);
        piece.clear();
      } else {
        piece += c;
      }
    }
  }
  return 0;
}

class Checker {
 public:
  explicit Checker(fs::path root) : root_(std::move(root)) {}

  void Run(const DataLoad& load) {
    TScriptCommand* command = script::FindCommand(load.command);
    if (!command || !command->handler) return;
    std::string key = ascii::Lower(load.command);
    for (const std::string& a : load.args) key += '\n' + ascii::Lower(a);
    if (!done_.insert(key).second) return;  // loaded already: a second load only repeats it
    std::array<TScriptArg, kMaxCommandArgs> slots{};
    const int count = static_cast<int>(std::min<std::size_t>(load.args.size(), kMaxCommandArgs));
    for (int i = 0; i < count; ++i) {
      slots[i].kind = TScriptArg::kText;
      slots[i].text = load.args[i];
    }
    g_messages.clear();
    g_opened.clear();
    platform::SetCurrentDirectory(paths::Resolve("$"));
    audio::SoundList* sounds = SoundListOf(load.command);
    const int known = sounds ? sounds->Count() : 0;
    report::Sink before = report::SetSink(&Collect);
    command->handler(slots.data(), count);
    report::SetSink(before);
    // Sound folders load without a word: the check says what the game would not play.
    if (sounds && count > 0) {
      const std::string folder = paths::Resolve(load.args[0]);
      if (!platform::SetCurrentDirectory(folder)) g_messages.push_back({report::Kind::Box, "no sound folder " + load.args[0]});
      for (int i = known; i < sounds->Count(); ++i)
        if (!sounds->entries[i]->sample.Loaded())
          g_sounds.push_back({folder, sounds->entries[i]->name});
    }
    for (const Message& m : g_messages) Print(load, m);
    for (const auto& [folder, name] : g_sounds) PrintSound(load, folder, name);
    g_sounds.clear();
  }

  int errors = 0, warnings = 0;

 private:
  static audio::SoundList* SoundListOf(const std::string& command) {
    if (command == "Frame.LoadGlobalSoundFromDir") return &g_sound.global;
    if (command == "Scene.LoadSoundFromDir") return &g_sound.scene;
    return nullptr;
  }
  // A sample that did not load: the file, found again by its name in the folder.
  void PrintSound(const DataLoad& load, const std::string& folder, const std::string& name) {
    std::string file = name + ".wav";
    platform::SetCurrentDirectory(folder);
    for (const std::string& f : paths::Scan("*.wav"))
      if (ascii::EqualNoCase(f.substr(0, f.find('.')), name)) file = f;
    const std::string where = Name(platform::NativePath(folder + "/" + file));
    Emit(where + ": error: not a sound the game can play (a PCM or ADPCM .wav) -- loaded by " + Name(load.script) +
             ":" + std::to_string(load.line) + " " + Call(load),
         false);
  }
  static std::string Call(const DataLoad& load) {
    std::string call = load.command + "(";
    for (std::size_t i = 0; i < load.args.size(); ++i) call += (i ? "," : "") + load.args[i];
    return call + ")";
  }
  void Emit(const std::string& line, bool warning) {
    if (!printed_.insert(line).second) return;
    std::printf("%s\n", line.c_str());
    ++(warning ? warnings : errors);
  }
  std::string Name(const fs::path& p) const {
    std::error_code ec;
    fs::path rel = fs::relative(p, root_, ec);
    return (ec || rel.empty() || rel.generic_string().starts_with("..") ? p : rel).generic_string();
  }
  const std::vector<std::string>& Lines(const std::string& enginePath) {
    auto [it, added] = files_.try_emplace(enginePath);
    if (added) {
      std::string text;
      platform::ReadWholeFile(enginePath, text);
      std::size_t start = 0;
      while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        it->second.push_back(text.substr(start, end - start));
        start = end + 1;
      }
    }
    return it->second;
  }
  // The data line a message names, latest file first; empty when none does: a section
  // name or value that is a word of the message; else one the message holds (some
  // messages run a name into their text); else a key that is a word of the message.
  std::string Where(const std::string& text) {
    const std::vector<std::string> tokens = Tokens(text);
    const std::string lower = ascii::Lower(text);
    for (int pass = 0; pass < 3; ++pass)
      for (auto file = g_opened.rbegin(); file != g_opened.rend(); ++file) {
        const std::vector<std::string>& lines = Lines(*file);
        int line = 0;
        if (pass == 1) line = LineHeldBy(lines, lower);
        else
          for (std::size_t t = 0; t < tokens.size() && !line; ++t) line = LineOf(lines, tokens[t], pass == 2);
        if (line) return Name(platform::NativePath(*file)) + ":" + std::to_string(line);
      }
    return {};
  }
  void Print(const DataLoad& load, const Message& m) {
    const std::string call = Call(load);
    const std::string script = Name(load.script) + ":" + std::to_string(load.line);
    std::string where = Where(m.text);
    const bool warning = m.kind == report::Kind::Link || m.text.rfind("warning:", 0) == 0;
    std::string text = platform::GbkToUtf8(m.text);
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::string line = where.empty() ? script + ": " + (warning ? "warning: " : "error: ") + text + " -- " + call
                                     : where + ": " + (warning ? "warning: " : "error: ") + text + " -- loaded by " +
                                           script + " " + call;
    Emit(line, warning);
  }

  fs::path root_;
  std::set<std::string> done_, printed_;
  std::map<std::string, std::vector<std::string>> files_;
};

}  // namespace

std::vector<DataLoad> FindDataLoads(std::string_view text, const std::string& script) {
  std::vector<DataLoad> loads;
  int number = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line = Trimmed(text.substr(start, end - start));
    start = end + 1;
    ++number;
    if (std::size_t c = line.find("//"); c != std::string::npos) line = Trimmed(line.substr(0, c));
    const std::size_t open = line.find('('), close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) continue;
    const std::string name = Trimmed(line.substr(0, open));
    for (const char* command : kLoadCommands)
      if (ascii::EqualNoCase(name, command))
        loads.push_back({script, number, command, SplitArgs(std::string_view(line).substr(open + 1, close - open - 1))});
    if (end == text.size()) break;
  }
  return loads;
}

int CheckGameRoot() {
  const std::string root = platform::CurrentDirectory();
  ProvideScriptApi();
  std::vector<std::string> scripts;
  script_host::CheckCounts counts = script_host::CheckScriptFiles(root, stdout, &scripts);

  // The loads as the game would make them: settings read, subsystems bound, a renderer
  // without a window (the null device), no sound device.
  ReadSettings("$\\Global\\Settings.txt", g_settings);
  // Sounds are decoded as the game would, on a device that plays nowhere.
  platform::sound::UseSilentOutput();
  g_sound.Start();
  g_frame.input.Create(false, g_settings.deadzone);
  BindSubsystems(g_frame, g_scene);
  report::Sink quiet = report::SetSink(&Collect);  // start-up reports are not the data's
  CreateRenderer(true);
  report::SetSink(quiet);
  ConfigFile::SetOpenObserver([](std::string_view path) { g_opened.emplace_back(path); });
  Checker checker(platform::NativePath(root));
  std::size_t loads = 0;
  for (const std::string& file : scripts) {
    std::string text;
    if (!platform::ReadWholeFile(platform::Utf8ToGbk(file), text)) continue;
    for (const DataLoad& load : FindDataLoads(text, file)) {
      checker.Run(load);
      ++loads;
    }
  }
  ConfigFile::SetOpenObserver(nullptr);
  UnbindSubsystems();
  g_frame.gui.Clear();
  g_sound.Shutdown();
  g_scene.Release();
  g_frame.Shutdown();

  std::printf("%zu script(s) checked, %d failed, %d error(s), %d warning(s)", counts.files, counts.failed,
              counts.errors, counts.warnings);
  if (loads) std::printf("; %zu data load(s), %d error(s), %d warning(s)", loads, checker.errors, checker.warnings);
  std::printf("\n");
  std::fflush(stdout);
  return counts.failed == 0 && checker.errors == 0 ? 0 : 1;
}
