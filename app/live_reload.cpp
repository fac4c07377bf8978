/*
 * Runs --watch. While one instance is active, a global pointer lets the static read, data-command
 * and box hooks reach it. Each file read is noted with its owner: the scene while a SceneScope is
 * open, otherwise the game. Each data command is copied into a log. Poll gathers written files
 * that were read and waits for writes to go quiet. It then trial-loads them and either restarts
 * the scene, replaying the logged commands, or restarts the game. Messages go to the link and to
 * standard error, and also to a notice list that DrawNotice trims by expiry and draws.
 */
#include "app/live_reload.h"

#include <algorithm>
#include <cstdio>

#include "app/frame.h"
#include "app/scene.h"
#include "app/settings.h"
#include "platform/ascii.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "render/renderer.h"
#include "script/compiler.h"
#include "script/host.h"
#include "shell/paths.h"
#include "shell/report.h"

namespace {

// Set by Start and cleared by Stop; every static hook does nothing while it is null.
LiveReload* g_active = nullptr;  // the watching game's, while it watches
// A count rather than a flag, so nested scopes keep reads with the scene until the outermost one
// ends.
int g_sceneDepth = 0;            // open SceneScopes

// Example: with a write at tick 1000, a Poll at tick 1050 waits, and one at tick 1060 acts.
constexpr std::uint32_t kQuietMs = 60;       // no write for this long: the save is whole
constexpr std::uint32_t kNoticeMs = 10000;   // how long a message stays on screen

bool IsScript(std::string_view path) {
  constexpr std::string_view kExt = ".script";
  // Matches the extension in any letter case. The name must be longer than the extension, so
  // ".script" alone is not a script.
  return path.size() > kExt.size() && ascii::EqualNoCase(path.substr(path.size() - kExt.size()), kExt);
}

}  // namespace

LiveReload::LiveReload() = default;

LiveReload::~LiveReload() { Stop(); }

LiveReload::SceneScope::SceneScope() { ++g_sceneDepth; }
LiveReload::SceneScope::~SceneScope() { --g_sceneDepth; }

bool LiveReload::Start(bool headless) {
  headless_ = headless;
  const std::string& here = paths::GameRoot();
  root_ = platform::CanonicalPath(here);
  if (!watch_.Watch(here)) {
    std::fprintf(stderr, "orvane: --watch: cannot watch the game root '%s'\n", platform::GbkToUtf8(here).c_str());
    return false;
  }
  g_active = this;
  platform::SetReadObserver(&NoteRead);
  report::SetBoxShow(&ShowBox);
  return true;
}

void LiveReload::Stop() {
  // Stopping an instance that is not active does nothing. This makes the destructor harmless after
  // a failed Start or an earlier Stop.
  if (g_active != this) return;
  platform::SetReadObserver(nullptr);
  report::SetBoxShow(nullptr);
  g_active = nullptr;
  font_ = CFont{};
}

void LiveReload::NoteRead(std::string_view enginePath) {
  if (!g_active) return;
  const Owner owner = g_sceneDepth > 0 ? Owner::Scene : Owner::Game;
  auto [it, added] = g_active->owners_.try_emplace(platform::CanonicalPath(enginePath), owner);
  // A Game owner is never turned back into Scene. A path the scene read and the game later read
  // becomes Game.
  if (!added && owner == Owner::Game) it->second = Owner::Game;  // only a game restart reloads it all
}

void LiveReload::NoteSceneStart() {
  if (g_active) g_active->sceneStart_ = g_active->dataLog_.size();
}

void LiveReload::NoteDataCommand(void (*handler)(TScriptArg*, int), const TScriptArg* slots, int count) {
  if (!g_active) return;
  // The arguments are always sized for the most slots a command takes, whatever count was given.
  DataCommand c{handler, std::vector<TScriptArg>(kMaxCommandArgs), count, g_sceneDepth > 0};
  // The handlers read only the texts; what pointed into the script is left behind. The
  // slots past count stay empty: a handler may read its declared slots whatever count.
  for (int i = 0; i < count && i < kMaxCommandArgs; ++i) {
    TScriptArg& a = c.args[static_cast<std::size_t>(i)];
    // Any kind that is not text is kept as a number.
    a.kind = slots[i].kind == TScriptArg::kText ? TScriptArg::kText : TScriptArg::kNumber;
    a.text = slots[i].text;
    a.number = slots[i].number;
  }
  g_active->dataLog_.push_back(std::move(c));
}

void LiveReload::ShowBox(std::string_view text, std::string_view caption) {
  std::fprintf(stderr, "%s: %s\n", platform::GbkToUtf8(caption).c_str(), platform::GbkToUtf8(text).c_str());
  // Box messages stay on screen as error lines for kNoticeMs.
  if (g_active) g_active->notice_.push_back({std::string(text), true, platform::TickCount() + kNoticeMs});
}

void LiveReload::Poll() {
  const std::uint32_t now = platform::TickCount();
  for (std::string& path : watch_.TakeWritten()) {
    if (!owners_.contains(path)) continue;  // never read: an editor's backup, a new file
    // The same path is queued only once, but each write moves lastWrite_ on, so the quiet wait
    // starts again.
    if (std::find(pending_.begin(), pending_.end(), path) == pending_.end()) pending_.push_back(std::move(path));
    lastWrite_ = now;
  }
  // The unsigned subtraction still gives the elapsed time when the tick count wraps.
  if (pending_.empty() || now - lastWrite_ < kQuietMs) return;
  // The moved-from vector is cleared explicitly, so the next pass starts empty.
  const std::vector<std::string> files = std::move(pending_);
  pending_.clear();
  const bool game = std::any_of(files.begin(), files.end(), [&](const std::string& f) {
    // One game-owned file turns the whole batch into a game restart.
    return owners_[f] == Owner::Game;
  });
  if (!game && g_scene.startedPath.empty()) return;  // files of a scene that has stopped
  // A failed batch is dropped. The next write of the file queues it again.
  if (!Loads(files)) return;
  for (const std::string& f : files)
    Say("watch: " + Relative(f) + " changed; the " + (game ? "game" : "scene") + " restarts", false);
  if (game) RestartGame();
  else RestartScene();
}

bool LiveReload::Loads(const std::vector<std::string>& files) {
  // The trial reads are not noted, so they change no owners. Noting resumes afterwards.
  platform::SetReadObserver(nullptr);  // a trial is no read of the game's
  bool ok = true;
  for (const std::string& f : files) {
    const std::string enginePath = platform::Utf8ToGbk(f);
    const std::string name = Relative(f);
    std::string text;
    if (!platform::ReadWholeFile(enginePath, text)) {
      Say("watch: " + name + " cannot be read; the running version stays", true);
      ok = false;
      continue;
    }
    // Files that are not scripts only need to read.
    if (!IsScript(f)) continue;
    TScript trial;
    std::vector<script::Diagnostic> found;
    // Only errors are shown and block the reload; warnings are skipped.
    if (script::CheckScriptFile(trial, enginePath, found)) continue;
    for (const script::Diagnostic& d : found)
      if (!d.warning) Say(name + ":" + std::to_string(d.line) + ": " + d.text, true);
    Say("watch: " + name + " has errors; the running version stays", true);
    ok = false;
  }
  platform::SetReadObserver(&NoteRead);
  return ok;
}

void LiveReload::RestartScene() {
  // The path and numbers are copied first, so the scene restarts as it was started.
  const std::string path = g_scene.startedPath;
  const std::vector<float> numbers = g_scene.startedNumbers;
  g_scene.Stop();
  g_scene.ReleaseData();
  g_sound.scene.Release();
  // The data sets as they were when the scene started, from the files as they are now;
  // the scene's own loads come again with its start.
  std::vector<DataCommand> before;
  // Game entries are kept, along with scene entries logged before the scene started. Example: with
  // five entries and sceneStart_ 3, scene entries 3 and 4 are dropped.
  for (std::size_t i = 0; i < dataLog_.size(); ++i)
    if (!dataLog_[i].byScene || i < sceneStart_) before.push_back(dataLog_[i]);
  dataLog_ = before;
  for (DataCommand& c : before) {
    if (c.byScene) {
      // The replayed command, and the reads it causes, count as the scene's.
      SceneScope scope;
      c.handler(c.args.data(), c.count);
    } else {
      c.handler(c.args.data(), c.count);
    }
  }
  // Marks where the restarted scene's own commands begin.
  sceneStart_ = dataLog_.size();
  // The scope spans Start, so the scene's reads and commands are noted as the scene's.
  SceneScope scope;
  g_scene.Start(path, numbers);
}

void LiveReload::RestartGame() {
  g_scene.Stop();
  g_scene.ReleaseData();
  g_scene.logicPaused = false;
  g_sound.scene.Release();
  g_sound.global.Release();
  g_sound.StopMusic();
  g_frame.gui.Clear();
  g_frame.globalAnimations.Release();
  g_frame.bloom.Close();
  g_frame.player = PlayerResources{};
  g_frame.paused = false;
  dataLog_.clear();
  sceneStart_ = 0;
  // The log and owners are emptied, so the restarted main script notes its reads and commands
  // afresh.
  owners_.clear();  // the new run notes what it reads
  script_host::RestartMainScript();
}

void LiveReload::Say(const std::string& text, bool error) {
  report::LinkMessage(text);
  std::fprintf(stderr, "orvane: %s\n", platform::GbkToUtf8(text).c_str());
  if (error) notice_.push_back({text, true, platform::TickCount() + kNoticeMs});
  else notice_ = {{text, false, platform::TickCount() + kNoticeMs / 4}};  // a good reload clears old errors
}

std::string LiveReload::Relative(const std::string& path) const {
  // Strips the root only as a prefix: with root "/g", "/g/a.script" becomes "a.script". Other
  // paths stay whole.
  std::string rel = path.rfind(root_ + "/", 0) == 0 ? path.substr(root_.size() + 1) : path;
  return platform::Utf8ToGbk(rel);
}

void LiveReload::DrawNotice() {
  const std::uint32_t now = platform::TickCount();
  // The signed difference keeps expiry right across a tick wrap.
  std::erase_if(notice_, [&](const NoticeLine& l) { return static_cast<std::int32_t>(now - l.until) >= 0; });
  gfx::Device* device = RenderDevice();
  if (headless_ || notice_.empty() || !device) return;
  // The font is tried only once. If creation fails, later notices are not drawn.
  if (!fontTried_) {
    fontTried_ = true;
    CFontList& fonts = g_pD3DRenderer->fonts;
    if (!fonts.glyphs) fonts.glyphs = std::make_unique<GlyphAtlas>(*device);
    font_.Create({"DejaVu Sans", 16, 8, 400, false}, fonts.glyphs.get());
  }
  if (!font_.IsCreated()) return;
  int top = 8;
  for (const NoticeLine& l : notice_) {
    // Lines start below each other, each moving down by what DrawText returns. Drawing stops at
    // the bottom of the screen.
    if (top >= g_settings.height) break;
    top += font_.DrawText(l.text, {8, top, g_settings.width - 8, g_settings.height}, kTextWordBreak,
                          l.error ? 0xFFFF7060u : 0xFFFFFFFFu);
  }
}
