// orvane --watch: the files the game read are reloaded when they are written while it
// runs.
//
// Every file the game opens is noted with who read it: the running scene (its script,
// the data its scripts load, the type scripts, textures and sounds) or the rest of the
// game (the main script, the global layouts, sounds and sprites). A written file the
// scene read restarts the scene: it stops as Frame.StopScene stops it, its data sets
// are released and the data commands that filled them before the scene started run
// again, then the scene starts with the path and numbers it was started with; the main
// script's state stays. A written file the rest of the game read restarts the game: the
// scene stops, every data set, layer and sound is released, bloom goes off, and the main
// script starts afresh (record values stay). The start-up files (settings, constants, record file,
// extra variables, font list) are read once and not watched.
//
// A written script is compiled first; with an error, or a file that cannot be read, the
// running version stays and the messages show on screen and over the link. While
// watching, every report shows on screen (and on standard error) instead of in a box,
// so nothing stops the game.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/file_watch.h"
#include "render/font.h"
#include "script/script.h"

class LiveReload {
 public:
  LiveReload();
  ~LiveReload();
  LiveReload(const LiveReload&) = delete;
  LiveReload& operator=(const LiveReload&) = delete;

  // Watches the game root and starts noting reads; headless
  // games draw nothing. False when the root cannot be watched (reported on stderr).
  bool Start(bool headless);
  // Once a main-loop pass, between steps: acts on the files written since the last
  // pass, once none has been written for a moment (an editor's save is whole).
  void Poll();
  // The messages of the last reload, drawn over the frame while they last.
  void DrawNotice();
  // Before the renderer goes: the notice's font.
  void Stop();

  // Frame.StartScene is starting a scene: the data commands so far came before it.
  static void NoteSceneStart();
  // While one lives, reads and data commands belong to the scene (its update and start).
  struct SceneScope {
    SceneScope();
    ~SceneScope();
    SceneScope(const SceneScope&) = delete;
    SceneScope& operator=(const SceneScope&) = delete;
  };
  // A data command of the scene's data sets ran with these arguments: a scene restart
  // runs it again. Nothing is kept while no game is watched.
  static void NoteDataCommand(void (*handler)(TScriptArg*, int), const TScriptArg* slots, int count);

 private:
  enum class Owner : std::uint8_t { Scene, Game };
  struct DataCommand {
    void (*handler)(TScriptArg*, int);
    std::vector<TScriptArg> args;  // every slot a command can have
    int count;                     // the arguments it was given
    bool byScene;
  };
  struct NoticeLine {
    std::string text;  // GBK
    bool error;
    std::uint32_t until;  // tick count
  };

  static void NoteRead(std::string_view enginePath);
  static void ShowBox(std::string_view text, std::string_view caption);
  // True when every written script compiles and every written file reads.
  bool Loads(const std::vector<std::string>& files);
  void RestartScene();
  void RestartGame();
  void Say(const std::string& text, bool error);
  std::string Relative(const std::string& path) const;

  platform::FileWatch watch_;
  std::string root_;  // canonical OS path
  bool headless_ = false;
  std::unordered_map<std::string, Owner> owners_;  // canonical path: who read it
  std::vector<DataCommand> dataLog_;
  std::size_t sceneStart_ = 0;  // data log entries before the running scene started
  std::vector<std::string> pending_;  // written, not acted on yet
  std::uint32_t lastWrite_ = 0;
  std::vector<NoticeLine> notice_;
  CFont font_;
  bool fontTried_ = false;
};
