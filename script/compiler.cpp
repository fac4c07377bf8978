#include "script/compiler.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "shell/paths.h"
#include "shell/report.h"
#include "data/config_file.h"
#include "platform/fs.h"
#include "script/command.h"
#include "script/expr/compiler.h"
#include "script/expr/report_error.h"
#include "script/expr/inputs.h"
#include "script/expr/lexer.h"
#include "platform/ascii.h"
#include "script/expr/string_exception.h"
#include "script/expr/variables.h"

TScriptFunction* TScript::FindFunction(std::string_view functionName) {
  for (TScriptFunction& f : functions)
    if (ascii::EqualNoCase(f.name, functionName)) return &f;
  return nullptr;
}

namespace script {
namespace {

TScript* g_current = nullptr;

constexpr const char* kEventNames[kEventCount] = {"OnStart", "OnCommand", "OnHit",
                                                  "OnMove", "OnDestroy", "OnCollide"};

std::string_view TrimBlanks(std::string_view s) {
  std::size_t b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  std::size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Characters [from, size - 1) of s: a condition between fixed positions.
std::string_view Between(std::string_view s, std::size_t from) {
  if (s.size() < from + 1) return {};
  return s.substr(from, s.size() - 1 - from);
}

bool Quoted(std::string_view s) {
  return s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front();
}

int LocalIndex(const TScriptFunction& f, std::string_view name) {
  for (std::size_t i = 0; i < f.localNames.size(); ++i)
    if (f.localNames[i] == name) return static_cast<int>(i);
  return -1;
}

int AddLocal(TScriptFunction& f, std::string_view name) {
  int i = LocalIndex(f, name);
  if (i >= 0) return i;
  f.localNames.emplace_back(name);
  return static_cast<int>(f.localNames.size()) - 1;
}

class StatementCompiler {
 public:
  StatementCompiler(TScript& script, TScriptFunction& function) : script_(script), function_(function) {}

  void Compile(std::string_view line, TScriptInstruction& ins) {
    std::string lower = ascii::Lower(line);
    ins.slots.resize(3);
    if (StartsWith(line, "->")) {
      ins.kind = kStmtLabel;
      SetText(ins.slots[0], line.substr(2));
    } else if (StartsWith(lower, "wait(")) {
      ins.kind = kStmtWait;
      SetExpression(ins.slots[0], line.substr(4));
    } else if (std::size_t assign = line.find(":="); assign != std::string_view::npos) {
      ins.kind = kStmtAssign;
      CompileAssignment(line.substr(0, assign), line.substr(assign + 2), ins);
    } else if (TScriptCommand* command = CommandOf(line)) {
      ins.kind = kStmtCall;
      CompileCall(line, *command, ins);
    } else if (StartsWith(lower, "if")) {
      ins.kind = kStmtIf;
      SetExpression(ins.slots[1], Between(line, 3));
    } else if (StartsWith(lower, "elseif")) {
      ins.kind = kStmtElseIf;
      SetExpression(ins.slots[1], Between(line, 7));
    } else if (StartsWith(lower, "else")) {
      ins.kind = kStmtElse;
    } else if (StartsWith(lower, "while")) {
      ins.kind = kStmtWhile;
      SetExpression(ins.slots[1], Between(line, 6));
    } else if (lower == "end") {
      ins.kind = kStmtEnd;
    } else if (lower == "continue") {
      ins.kind = kStmtContinue;
    } else if (lower == "break") {
      ins.kind = kStmtBreak;
    } else if (StartsWith(lower, "goto")) {
      ins.kind = kStmtGoto;
      SetText(ins.slots[0], line.size() > 5 ? line.substr(5) : std::string_view{});
    } else if (lower == "return") {
      ins.kind = kStmtReturn;
    } else {
      throw CStringException(std::string(line) + ":Unknow Command\n");
    }
  }

 private:
  static void SetText(TScriptArg& slot, std::string_view text) {
    slot.kind = TScriptArg::kText;
    slot.text = text;
  }

  void SetExpression(TScriptArg& slot, std::string_view text) {
    CExpression compiled = expr::CompileExpression(text, function_.localNames);
    slot.kind = TScriptArg::kExpression;
    slot.text = text;
    slot.expression = &script_.expressions.emplace_back(std::move(compiled));
  }

  // The command named by the text before the first "(", when that "(" is not the first
  // character. The name is not trimmed: "Name (x)" is no call.
  static TScriptCommand* CommandOf(std::string_view line) {
    std::size_t open = line.find('(');
    if (open == std::string_view::npos || open == 0) return nullptr;
    return FindCommand(line.substr(0, open));
  }

  void CompileAssignment(std::string_view targetText, std::string_view valueText, TScriptInstruction& ins) {
    std::string target = ascii::Lower(TrimBlanks(targetText));
    std::string_view value = TrimBlanks(valueText);
    TScriptArg& dst = ins.slots[0];
    TScriptArg& src = ins.slots[1];
    if (expr::IsNumberText(value)) {
      src.kind = TScriptArg::kNumber;
      src.number = expr::NumberFromText(value);
    } else if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      SetText(src, TrimBlanks(value.substr(1, value.size() - 2)));
      dst.kind = TScriptArg::kLocalText;
      dst.integer = AddLocal(function_, target);
      dst.text = target;
      return;
    } else {
      SetExpression(src, value);
    }
    dst.text = target;
    const auto& taskVars = script_.taskVariableNames;
    for (std::size_t i = 0; i < taskVars.size(); ++i) {
      if (taskVars[i] == target) {
        dst.kind = TScriptArg::kTaskVar;
        dst.integer = static_cast<int>(i);
        return;
      }
    }
    if (const TVarBinding* binding = expr::FindVariable(target)) {
      dst.kind = TScriptArg::kEngineVar;
      dst.binding = binding;
      return;
    }
    dst.kind = TScriptArg::kLocal;
    dst.integer = AddLocal(function_, target);
  }

  // Splits at the commas outside brackets. A bracket that does not match stops the
  // split, keeping the arguments completed before it.
  static std::vector<std::string_view> SplitArguments(std::string_view text) {
    std::vector<std::string_view> args;
    if (text.empty()) return args;
    std::string stack;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      char c = text[i];
      if (c == '(' || c == '[') {
        stack.push_back(c);
      } else if (c == ')' || c == ']') {
        if (stack.empty() || stack.back() != (c == ')' ? '(' : '[')) {
          expr::ReportError(std::string(text) + " : Bracket Mismatch");
          return args;
        }
        stack.pop_back();
      } else if (c == ',' && stack.empty()) {
        args.push_back(text.substr(start, i - start));
        start = i + 1;
      }
    }
    if (!stack.empty()) {
      expr::ReportError(std::string(text) + " : Bracket Mismatch");
      return args;
    }
    args.push_back(text.substr(start));
    return args;
  }

  void CompileCall(std::string_view line, TScriptCommand& command, TScriptInstruction& ins) {
    std::size_t open = line.find('(');
    std::string_view argText = line.size() >= open + 2 ? line.substr(open + 1, line.size() - open - 2)
                                                        : std::string_view{};
    std::vector<std::string_view> args = SplitArguments(argText);
    if (args.size() > kMaxCommandArgs)
      throw CStringException(std::string(line) + ":Too Many Arguments (at most 32)\n");
    ins.command = &command;
    ins.argCount = static_cast<int>(args.size());
    ins.slots.resize(std::max<std::size_t>(args.size(), 3));
    for (std::size_t i = 0; i < args.size(); ++i)
      CompileArgument(args[i], command.paramKinds[i], ins.slots[i]);
  }

  void CompileArgument(std::string_view arg, int paramKind, TScriptArg& slot) {
    switch (paramKind) {
      case TScriptArg::kInteger:
        slot.kind = TScriptArg::kInteger;
        slot.integer = std::atoi(std::string(arg).c_str());
        return;
      case TScriptArg::kNumber:
        if (expr::IsNumberText(arg)) {
          slot.kind = TScriptArg::kNumber;
          slot.number = expr::NumberFromText(arg);
        } else {
          SetExpression(slot, arg);
        }
        return;
      case TScriptArg::kText:
        if (arg.empty()) {
          SetText(slot, {});
        } else if (int input = expr::InputVariableIndex(arg); input >= 0) {
          SetInput(slot, arg, input);
        } else {
          SetText(slot, Quoted(arg) ? arg.substr(1, arg.size() - 2) : arg);
        }
        return;
      default:
        break;
    }
    if (arg.empty()) return;  // passes nothing: the slot keeps the previous call's value
    if (Quoted(arg)) {
      SetText(slot, arg.substr(1, arg.size() - 2));
    } else if (expr::IsNumberText(arg)) {
      slot.kind = TScriptArg::kNumber;
      slot.number = expr::NumberFromText(arg);
    } else if (int input = expr::InputVariableIndex(arg); input >= 0) {
      SetInput(slot, arg, input);
    } else if (int local = LocalIndex(function_, arg); local >= 0) {
      slot.kind = TScriptArg::kLocal;
      slot.integer = local;
      slot.text = arg;
    } else {
      SetExpression(slot, arg);
    }
  }

  static void SetInput(TScriptArg& slot, std::string_view arg, int index) {
    slot.kind = TScriptArg::kInput;
    slot.integer = index;
    slot.text = arg;
  }

  TScript& script_;
  TScriptFunction& function_;
};

std::string LineHeader(int lineIndex, std::string_view rawLine) {
  std::string raw(rawLine);
  std::vector<char> buf(raw.size() + 64);
  std::snprintf(buf.data(), buf.size(), "[Instruction Line]=%d:\n %s\n", lineIndex, raw.c_str());
  return buf.data();
}

// A function left incomplete by a load error must not run into unfilled jumps: they
// leave the function instead.
void DisarmJumps(TScriptFunction& function) {
  int end = static_cast<int>(function.instructions.size());
  for (TScriptInstruction& ins : function.instructions) {
    switch (ins.kind) {
      case kStmtIf: case kStmtElseIf: case kStmtWhile:
        ins.slots[1].integer = end;
        ins.slots[2].integer = end;
        break;
      case kStmtElse: case kStmtGoto: case kStmtContinue: case kStmtBreak:
        ins.slots[0].integer = end;
        break;
      case kStmtEnd:
        ins.slots[0].kind = TScriptArg::kNone;
        break;
      default:
        break;
    }
  }
}

// Throws CStringException with the line header added for statement errors.
void CompileFunction(TScript& script, TScriptFunction& function, const std::vector<std::string>& lines) {
  // Whatever was built, also when a load error stops here, gets its runnable form.
  struct LowerOnExit {
    TScriptFunction& f;
    ~LowerOnExit() { LowerFunction(f); }
  } lower{function};
  StatementCompiler compiler(script, function);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string line = expr::TrimExpressionText(lines[i]);
    if (line.empty()) continue;
    TScriptInstruction& ins = function.instructions.emplace_back();
    ins.function = &function;
    try {
      compiler.Compile(line, ins);
    } catch (const CStringException& e) {
      function.instructions.pop_back();
      DisarmJumps(function);
      throw CStringException(LineHeader(static_cast<int>(i), lines[i]) + e.message);
    }
  }
  bool filled = false;
  try {
    filled = FillJumpTargets(function);
  } catch (...) {
    DisarmJumps(function);
    throw;
  }
  if (!filled) {
    DisarmJumps(function);
    throw CStringException("FillJumpIndex Fail.\n");
  }
}

bool Load(TScript& script, const ConfigFile& file, std::string_view path) {
  script.functions.clear();
  script.taskVariableNames.clear();
  script.events.fill(nullptr);
  script.expressions.clear();
  script.loadError.clear();

  TScript* previous = g_current;
  g_current = &script;
  for (const std::string& line : file.SectionLines("")) {
    std::string lower = ascii::Lower(line);
    if (StartsWith(lower, "#taskvar ")) script.taskVariableNames.push_back(lower.substr(9));
  }
  expr::SetTaskVariableNames(script.taskVariableNames);

  std::vector<std::string> names = file.SectionNames();
  script.functions.reserve(names.size());
  bool ok = true;
  for (const std::string& name : names) {
    TScriptFunction& function = script.functions.emplace_back();
    function.name = name;
    try {
      CompileFunction(script, function, file.SectionLines(name));
    } catch (const CStringException& e) {
      script.loadError = "[File]=" + std::string(path) + "\n[script]=" + name + ":\n" + e.message;
      report::MessageBox(script.loadError, script.name);
      ok = false;
      break;
    }
  }
  if (ok)
    for (int e = 0; e < kEventCount; ++e) script.events[e] = script.FindFunction(kEventNames[e]);
  expr::SetTaskVariableNames({});
  g_current = previous;
  return ok;
}

}  // namespace

TScript* CurrentScript() { return g_current; }

bool LoadScriptFile(TScript& script, std::string_view path, bool pathResolved) {
  std::string full = pathResolved ? std::string(path) : paths::Resolve(path);
  bool exists = platform::FileExists(full);
  ConfigFile file = cfg::OpenDataFile(full);
  return Load(script, file, full) && exists;
}

bool LoadScriptText(TScript& script, const std::vector<std::string>& lines, std::string_view path) {
  ConfigFile file;
  file.path = path;
  file.lines = lines;
  return Load(script, file, path);
}

}  // namespace script
