#include "app/data_check.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <set>

#include "app/bind.h"
#include "app/data_keys.h"
#include "app/data_lines.h"
#include "app/data_names.h"
#include "app/frame.h"
#include "app/game.h"
#include "app/scene.h"
#include "app/settings.h"
#include "audio/sound_system.h"
#include "data/config_file.h"
#include "data/game_info.h"
#include "platform/ascii.h"
#include "platform/fs.h"
#include "platform/sound.h"
#include "platform/text.h"
#include "script/check_hints.h"
#include "script/command.h"
#include "script/host.h"
#include "shell/paths.h"
#include "shell/report.h"
#include "shell/saves.h"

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

// Warnings of the game that mean a file is broken: errors to the check.
constexpr std::array<std::string_view, 4> kBrokenFileWarnings = {
    "warning:cant open tex file :", "warning:cant decode tex file :", "warning:Font Create Fail",
    ":\xD7\xD6\xCC\xE5\xCE\xC4\xBC\xFE\xCE\xDE\xB7\xA8\xB6\xC1\xC8\xA1",  // ":字体文件无法读取" (font file unreadable)
};
constexpr std::string_view kUndecodedTexture = "warning:cant decode tex file :";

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
    a = data_lines::Trimmed(a);
    if (a.size() >= 2 && a.front() == '"' && a.back() == '"') a = a.substr(1, a.size() - 2);
  }
  return args;
}

// The key a loader asked for last: the line the messages that follow most likely speak of.
struct Ask {
  std::string file;
  int section = -1;  // -1: none yet in this load
  int line = 0;
};

struct Message {
  report::Kind kind;
  std::string text;   // GBK, as the game sends it
  Ask ask;            // the last ask before it
  std::vector<int> lines;  // the lines (found ones) asked before it in that section, latest first
  std::string cwd;    // the folder current when it came (files it names are relative to it)
  std::string file;   // the check's own findings: the file (full path) and line they are at
  int line = 0;
};

// Where the loads' reports go while the check runs them.
class Checker;
Checker* g_checker = nullptr;
void Collect(report::Kind kind, std::string_view text);

class Checker final : public ConfigFile::Watcher {
 public:
  explicit Checker(fs::path root) : root_(std::move(root)) {}

  // The game's start-up reads (the font list), as the renderer is made.
  void StartUp() {
    Begin("start-up");
    CreateRenderer(true);
    End(DataLoad{});
  }

  // A scene script's loads start from the state Frame.StopScene leaves.
  void NewScene() {
    g_scene.Stop();
    done_.clear();
  }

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
    Begin(load.command);
    platform::SetCurrentDirectory(paths::Resolve("$"));
    audio::SoundList* sounds = SoundListOf(load.command);
    const int known = sounds ? sounds->Count() : 0;
    command->handler(slots.data(), count);
    // Sound folders load without a word: the check says what the game would not play.
    if (sounds && count > 0) {
      const std::string folder = paths::Resolve(load.args[0]);
      if (!platform::SetCurrentDirectory(folder)) messages_.push_back({report::Kind::Box, "no sound folder " + load.args[0], {}, {}, {}, {}, 0});
      for (int i = known; i < sounds->Count(); ++i) {
        names_.Define("sound", sounds->entries[i]->name);  // named with or without ".wav"
        names_.Define("sound", sounds->entries[i]->name + ".wav");
        if (!sounds->entries[i]->sample.Loaded()) messages_.push_back(SoundMessage(folder, sounds->entries[i]->name));
      }
    }
    End(load);
  }

  // Keys no loader reads and names nothing defines, once every load has run.
  void Finish(const std::vector<std::string>& scripts) {
    for (const KeyLedger::Finding& f : keys_.Unknown(files_))
      Emit(Place(f.file, f.line), true, platform::GbkToUtf8(f.text), {});
    for (const std::string& script : scripts) {
      std::string path = "$\\" + Name(script);
      std::replace(path.begin(), path.end(), '/', '\\');
      names_.Define("script", path);
      std::string text;
      if (platform::ReadWholeFile(platform::Utf8ToGbk(script), text))
        names_.UseScript(text, Name(script), [](const std::string& path) {
          return platform::FileExists(paths::Resolve(path));
        });
    }
    for (const NameLedger::Finding& f : names_.Unresolved()) Emit(f.where, true, platform::GbkToUtf8(f.text), {});
  }

  // ConfigFile::Watcher
  void Opened(std::string_view fullPath) override {
    opened_.emplace_back(fullPath);
    if (!platform::FileExists(fullPath)) missing_.emplace(fullPath);
  }
  void Asked(std::string_view fullPath, int section, std::string_view key, int line) override {
    askedSections_.insert({std::string(fullPath), section});
    // A terrain file names its blocks with keys name1, name2...
    if (line > 0 && kind_ == "Terrain.LoadFromFile" && ascii::Lower(key).starts_with("name")) {
      const std::vector<std::string>& lines = files_.Of(std::string(fullPath));
      if (line <= static_cast<int>(lines.size())) names_.Define("terrain block", data_lines::ValueOf(lines[line - 1]));
    }
    // Layout keys that name a sound or a font the game looks up in silence.
    if (line > 0 && (kind_ == "GUI.LoadFromFile" || kind_ == "SUI.LoadFromFile")) {
      const std::string k = ascii::Lower(key);
      const char* named = k.starts_with("snd") ? "sound" : k == "font" ? "font" : nullptr;
      const std::vector<std::string>& lines = files_.Of(std::string(fullPath));
      if (named && line <= static_cast<int>(lines.size()))
        names_.Use(named, data_lines::ValueOf(lines[line - 1]), Place(std::string(fullPath), line));
    }
    if (fullPath != last_.file || section != last_.section) sectionLines_.clear();
    last_ = {std::string(fullPath), section, line};
    if (line > 0) sectionLines_.insert(sectionLines_.begin(), line);
    keys_.Asked(kind_, last_.file, section, key);
  }
  void TookSection(std::string_view fullPath, int section) override { keys_.Took(std::string(fullPath), section); }
  void Noted(std::string_view fullPath, int line, std::string_view text) override {
    messages_.push_back({report::Kind::Box, std::string(text), last_, {}, {}, std::string(fullPath), line});
  }

  void Collect(report::Kind kind, std::string_view text) {
    messages_.push_back({kind, std::string(text), last_, sectionLines_, platform::CurrentDirectory(), {}, 0});
  }

  int errors = 0, warnings = 0;

 private:
  void Begin(const std::string& kind) {
    kind_ = kind;
    messages_.clear();
    opened_.clear();
    last_ = {};
    sectionLines_.clear();
    askedSections_.clear();
    previousSink_ = report::SetSink(&::Collect);
  }
  void End(const DataLoad& load) {
    report::SetSink(previousSink_);
    // The types the load defined (the sections its loader read keys of), before its
    // messages, which may suggest them.
    if (const std::string kind = NameLedger::KindLoadedBy(kind_); !kind.empty())
      for (const auto& [file, section] : askedSections_) {
        const std::vector<std::string>& lines = files_.Of(file);
        if (section < 1 || section > static_cast<int>(lines.size())) continue;
        const std::string header = cfg::Trim(lines[section - 1]);
        if (header.size() >= 2 && header.front() == '[') names_.Define(kind, header.substr(1, header.size() - 2));
      }
    if (kind_ == "Scene.LoadOEFromFile") names_.Define("overlay effect", g_scene.overlays.screenshot.name);  // built in
    if (kind_ == "Terrain.LoadFromFile")
      for (int i = 0; i < g_scene.terrain.order.Size(); ++i)
        if (g_scene.terrain.order[i].kind == OrderEntry::kLoopStart)
          names_.Define("terrain loop", g_scene.terrain.order[i].loopName);
    for (const Message& m : messages_) Print(load, m);
  }

  static audio::SoundList* SoundListOf(const std::string& command) {
    if (command == "Frame.LoadGlobalSoundFromDir") return &g_sound.global;
    if (command == "Scene.LoadSoundFromDir") return &g_sound.scene;
    return nullptr;
  }
  // A sample that did not load: the file, found again by its name in the folder.
  static Message SoundMessage(const std::string& folder, const std::string& name) {
    std::string file = name + ".wav";
    platform::SetCurrentDirectory(folder);
    for (const std::string& f : paths::Scan("*.wav"))
      if (ascii::EqualNoCase(f.substr(0, f.find('.')), name)) file = f;
    return {report::Kind::Box, "not a sound the game can play (a PCM or ADPCM .wav)", {}, {}, {}, folder + "/" + file, 0};
  }

  static std::string Call(const DataLoad& load) {
    std::string call = load.command + "(";
    for (std::size_t i = 0; i < load.args.size(); ++i) call += (i ? "," : "") + load.args[i];
    return call + ")";
  }
  std::string Name(const fs::path& p) const {
    std::error_code ec;
    fs::path rel = fs::relative(p, root_, ec);
    return (ec || rel.empty() || rel.generic_string().starts_with("..") ? p : rel).generic_string();
  }
  std::string Place(const std::string& enginePath, int line) const {
    return Name(platform::NativePath(enginePath)) + (line > 0 ? ":" + std::to_string(line) : std::string());
  }

  // A file a message names at its end (shaders: "compiler output:path"), with the line
  // the compiler gives (": :12:"), when the file exists.
  std::string NamedFile(const std::string& text) const {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos) return {};
    std::string path = text.substr(colon + 1);
    for (std::size_t c = colon; !platform::FileExists(path);) {  // a drive letter holds a ':'
      c = c == 0 ? std::string::npos : text.rfind(':', c - 1);
      if (c == std::string::npos || colon - c > 3) return {};
      path = text.substr(c + 1);
    }
    if (path.empty() || (path.front() != '/' && path.find(':') == std::string::npos)) return {};
    int line = 0;
    if (std::size_t at = text.find(": :"); at != std::string::npos) line = std::atoi(text.c_str() + at + 3);
    return Place(path, line);
  }

  // The data file and line a message speaks of; empty when no data file is to blame
  // (then the script line of the load is).
  std::string Where(const Message& m) {
    if (!m.file.empty()) return Place(m.file, m.line);
    if (m.text.rfind(kUndecodedTexture, 0) == 0) {
      const std::string name = m.text.substr(kUndecodedTexture.size());
      return Place(name.front() == '/' ? name : m.cwd + "/" + name, 0);
    }
    if (std::string file = NamedFile(m.text); !file.empty()) return file;
    const Ask& a = m.ask;
    if (a.section >= 0 && !missing_.count(a.file)) {
      const std::vector<std::string>& lines = files_.Of(a.file);
      // A value the loader read last in the section that the message names (a list is
      // read whole before its names are looked up).
      for (int line : m.lines) {
        if (line > static_cast<int>(lines.size())) continue;
        const std::string value = data_lines::ValueOf(lines[line - 1]);
        if (value.size() >= 2 && data_lines::HoldsName(m.text, value)) return Place(a.file, line);
      }
      const std::string missing = NameLedger::MissingName(m.text);
      if (int line = missing.size() >= 2 ? data_lines::LineOf(lines, missing, false) : 0) return Place(a.file, line);
      if (int line = data_lines::LineNamedBy(lines, m.text)) return Place(a.file, line);
      const std::string base = a.file.substr(a.file.find_last_of("/\\") + 1);
      if (data_lines::HoldsName(m.text, base)) return Place(a.file, 1);
      return Place(a.file, a.section > 0 ? a.section : std::max(a.line, 1));
    }
    for (auto file = opened_.rbegin(); file != opened_.rend(); ++file)
      if (!missing_.count(*file))
        if (int line = data_lines::LineNamedBy(files_.Of(*file), m.text)) return Place(*file, line);
    return {};
  }

  void Print(const DataLoad& load, const Message& m) {
    std::string where = Where(m);
    // The check's own findings and the game's warnings that mean a broken file fail it.
    bool warning = m.file.empty() && (m.kind == report::Kind::Link || m.text.rfind("warning:", 0) == 0);
    for (std::string_view broken : kBrokenFileWarnings)
      if (m.text.find(broken) != std::string::npos) warning = false;
    std::string text = platform::GbkToUtf8(m.text);
    std::replace(text.begin(), text.end(), '\n', ' ');
    if (const std::string close = names_.Suggest(m.text); !close.empty()) text += "; " + close;
    if (const std::string why = script::ExplainError(m.text, ""); !why.empty()) text += " -- " + why;
    std::string context;
    if (load.command.empty()) context = "read at start-up";
    else if (where.empty()) where = Name(load.script) + ":" + std::to_string(load.line), context = Call(load);
    else context = "loaded by " + Name(load.script) + ":" + std::to_string(load.line) + " " + Call(load);
    if (where.empty()) where = Name(platform::NativePath(paths::Resolve("$\\Global\\GlobalFonts.txt")));
    Emit(where, warning, text, context);
  }

  // One line per finding; the same finding reached by another load is not repeated.
  void Emit(const std::string& where, bool warning, const std::string& text, const std::string& context) {
    if (!printed_.insert(where + "\n" + text).second) return;
    std::printf("%s: %s: %s%s\n", where.c_str(), warning ? "warning" : "error", text.c_str(),
                context.empty() ? "" : (" -- " + context).c_str());
    ++(warning ? warnings : errors);
  }

  fs::path root_;
  std::string kind_;
  std::vector<Message> messages_;
  std::vector<std::string> opened_;  // engine paths the current load read
  std::set<std::string> missing_;    // of those, the ones that are not there
  Ask last_;
  std::vector<int> sectionLines_;  // found lines asked in last_'s section, latest first
  report::Sink previousSink_ = nullptr;
  std::set<std::string> done_, printed_;
  FileLines files_;
  KeyLedger keys_;
  NameLedger names_;
  std::set<std::pair<std::string, int>> askedSections_;  // of the current load
};

void Collect(report::Kind kind, std::string_view text) {
  if (g_checker) g_checker->Collect(kind, text);
}

}  // namespace

std::vector<DataLoad> FindDataLoads(std::string_view text, const std::string& script) {
  std::vector<DataLoad> loads;
  data_lines::ForEachCall(text, [&](int line, const std::string& name, std::string_view args) {
    for (const char* command : kLoadCommands)
      if (ascii::EqualNoCase(name, command)) loads.push_back({script, line, command, SplitArgs(args)});
  });
  return loads;
}

int CheckGameRoot() {
  const std::string root = platform::CurrentDirectory();
  paths::SetGameRoot(root);
  saves::Choose(game_info::FolderName(root), false);
  ProvideScriptApi();
  std::vector<std::string> scripts;
  script_host::CheckCounts counts = script_host::CheckScriptFiles(root, stdout, &scripts);
  // The global script first, then the others in name order: a scene's loads see what
  // the scenes before it left, as in a game that plays them in that order.
  if (scripts.size() > 1) std::sort(scripts.begin() + 1, scripts.end());

  // The loads as the game would make them: settings read, subsystems bound, a renderer
  // without a window (the null device), no sound device.
  ReadSettings(saves::Resolve("$\\Global\\Settings.txt"), g_settings);
  // Sounds are decoded as the game would, on a device that plays nowhere.
  platform::sound::UseSilentOutput();
  g_sound.Start();
  g_frame.input.Create(false, g_settings.deadzone);
  BindSubsystems(g_frame, g_scene);
  Checker checker(platform::NativePath(root));
  g_checker = &checker;
  ConfigFile::SetWatcher(&checker);
  checker.StartUp();
  std::size_t loads = 0;
  for (std::size_t i = 0; i < scripts.size(); ++i) {
    std::string text;
    if (!platform::ReadWholeFile(platform::Utf8ToGbk(scripts[i]), text)) continue;
    const std::vector<DataLoad> found = FindDataLoads(text, scripts[i]);
    if (i > 0 && !found.empty()) checker.NewScene();
    for (const DataLoad& load : found) {
      checker.Run(load);
      ++loads;
    }
  }
  checker.Finish(scripts);
  ConfigFile::SetWatcher(nullptr);
  g_checker = nullptr;
  UnbindSubsystems();
  g_frame.gui.Clear();
  g_sound.Shutdown();
  g_scene.Release();
  g_frame.Shutdown();

  if (const std::string where = saves::Describe(); !where.empty()) std::printf("%s\n", where.c_str());
  std::printf("%zu script(s) checked, %d failed, %d error(s), %d warning(s)", counts.files, counts.failed,
              counts.errors, counts.warnings);
  if (loads || checker.errors || checker.warnings)
    std::printf("; %zu data load(s), %d error(s), %d warning(s)", loads, checker.errors, checker.warnings);
  std::printf("\n");
  std::fflush(stdout);
  return counts.failed == 0 && checker.errors == 0 ? 0 : 1;
}
