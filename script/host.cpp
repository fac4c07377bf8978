#include "script/host.h"

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "data/config_file.h"
#include "script/api_handlers.h"
#include "script/api_register.h"
#include "script/compiler.h"
#include "script/constants_file.h"
#include "script/expr/functions.h"
#include "script/expr/inputs.h"
#include "script/expr/variables.h"
#include "platform/ascii.h"
#include "shell/saves.h"

namespace script_host {
namespace {

CRecordFile g_record;
std::deque<float> g_extraVariables;  // never moves: script variables point into it
TScript g_mainScript;
TScriptTask g_mainTask;
QuitHook g_quit = nullptr;
bool g_registered = false;

void RegisterRecordVariables() {
  for (CRecordFile::Record& r : g_record.records)
    if (!r.name.empty()) expr::RegisterVariable("record." + r.name, TVarBinding::Direct("record." + r.name, &r.value));
}

// Every raw line of every section names one variable that lives for the run.
void RegisterExtraVariables() {
  ConfigFile file = cfg::OpenDataFile("$\\Global\\ExtraGlobalVariables.dat");
  for (const std::string& section : file.SectionNames()) {
    for (const std::string& line : file.SectionLines(section)) {
      float& value = g_extraVariables.emplace_back(0.0f);
      expr::RegisterVariable(line, TVarBinding::Direct(line, &value));
    }
  }
}

// Frame.Command: numbers to OnCommand of the main script, in a thread with no name.
void FrameCommand(TScriptArg* slots, int count) {
  int n = std::clamp(count, 0, static_cast<int>(script::commandArgs.size()));
  for (int i = 0; i < n; ++i) {
    script::commandArgs[i].type = 0;
    script::commandArgs[i].number = slots[i].number;
  }
  g_mainTask.RaiseEvent(kOnCommand, "", std::span<const TScriptValue>(script::commandArgs.data(), n));
}

void FrameQuitGame(TScriptArg*, int) {
  if (g_quit) g_quit();
}

constexpr script_api::CommandHandlerEntry kFrameCommands[] = {
    {"Frame.Command", &FrameCommand},
    {"Frame.QuitGame", &FrameQuitGame},
};

}  // namespace

void LoadRecordFile(std::string_view path) {
  g_record.Load(path);
  // The player's own copy of the records (saves kept for the user) gains the records a
  // newer game brings, so its scripts find every record they name.
  constexpr std::string_view kGames = "$\\global\\Record.dat";
  if (path == kGames || !saves::Chosen().perUser) return;
  CRecordFile game;
  game.Load(kGames);
  g_record.AddMissing(game);
}

void RegisterApi() {
  if (g_registered) return;
  g_registered = true;
  script_api::RegisterCommands();
  script_api::RegisterEngineVariables();
  RegisterRecordVariables();
  RegisterExtraVariables();
  script_api::RegisterFunctions();
  script::ReadConstantsFile();
  expr::ResetGlobalInputs();
}

bool StartMainScript(std::string_view path) {
  bool ok = script::LoadScriptFile(g_mainScript, path);
  g_mainTask.Bind(&g_mainScript);
  g_mainTask.RaiseEvent(kOnStart, "OnStart");
  g_mainTask.enabled = true;
  return ok;
}

bool RestartMainScript(std::string_view path) {
  g_mainTask.Clear();
  g_mainTask.taskVariables.assign(1, 0.0f);
  g_mainScript = TScript{};
  for (float& v : g_extraVariables) v = 0.0f;
  expr::ResetGlobalInputs();
  return StartMainScript(path);
}

void TickMainTask() { g_mainTask.Tick(); }

bool SaveRecordFile() { return g_record.Save(); }

void SetQuitHook(QuitHook hook) { g_quit = hook; }

TScript& MainScript() { return g_mainScript; }
TScriptTask& MainTask() { return g_mainTask; }
CRecordFile& RecordFile() { return g_record; }

}  // namespace script_host

namespace script_api {
const HandlerTable& FrameHandlers() {
  static const HandlerTable table{Owner::App, script_host::kFrameCommands, {}, {}};
  return table;
}
}  // namespace script_api
