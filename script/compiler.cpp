/*
 * Turns a sectioned script file into functions. StatementCompiler turns each non-blank line of a
 * section into one instruction; FillJumpTargets then links the blocks, and LowerFunction builds
 * the runnable form. Load resets the script and reads the #taskvar lines of the unnamed section
 * first, so expressions can name task variables. It then compiles each section in order and binds
 * the event functions by name. Check runs the same Load with a CheckLog that collects errors and
 * warnings instead of throwing or showing boxes, then adds layout and called-function warnings and
 * sorts and dedupes the findings.
 */
#include "script/compiler.h"

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <set>
#include <tuple>
#include <unordered_map>

#include "shell/paths.h"
#include "shell/report.h"
#include "data/config_file.h"
#include "platform/fs.h"
#include "script/check_hints.h"
#include "script/command.h"
#include "script/expr/compiler.h"
#include "script/expr/report_error.h"
#include "script/expr/inputs.h"
#include "script/expr/lexer.h"
#include "platform/ascii.h"
#include "script/expr/string_exception.h"
#include "script/expr/variables.h"
#include "script/loop_check.h"

// Returns the first function whose name matches regardless of letter case, so of two sections with
// one name, the earlier one wins.
TScriptFunction* TScript::FindFunction(std::string_view functionName) {
  for (TScriptFunction& f : functions)
    if (ascii::EqualNoCase(f.name, functionName)) return &f;
  return nullptr;
}

namespace script {
namespace {

// The script Load is working on. Load saves and restores the previous value, so a nested load
// leaves it as it was.
TScript* g_current = nullptr;

// Indexed by event number. Load binds events[e] to the function of this name, or to nullptr when
// the file has none.
constexpr const char* kEventNames[kEventCount] = {"OnStart", "OnCommand", "OnHit",
                                                  "OnMove", "OnDestroy", "OnCollide"};

// Trims only spaces and tabs. A line of only blanks gives an empty view.
std::string_view TrimBlanks(std::string_view s) {
  std::size_t b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  std::size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Characters [from, size - 1) of s: a condition between fixed positions.
std::string_view Between(std::string_view s, std::size_t from) {
  // Text shorter than from + 1 gives an empty view. For example, "if(x>1)" with from 3 gives
  // "x>1": the first three characters and the last one are dropped, whatever the last one is.
  if (s.size() < from + 1) return {};
  return s.substr(from, s.size() - 1 - from);
}

// Requires a matching quote, single or double, at both ends, so a lone quote character is not
// quoted text.
bool Quoted(std::string_view s) {
  return s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front();
}

// The findings of a check: errors and warnings at file lines. Also the sink of the
// jump pass and of the expression compiler's reports while a check runs.
class CheckLog final : public JumpErrorSink {
 public:
  // Appends to the caller's vector, so findings already in it stay.
  explicit CheckLog(std::vector<Diagnostic>& out) : out_(out) {}

  void Add(int line, bool warning, std::string text, std::string hint = {}) {
    out_.push_back({line, warning, std::move(text), std::move(hint)});
  }
  void AddError(std::string text, std::string_view statement) {
    std::string hint = ExplainError(text, statement);
    Add(currentLine, false, std::move(text), std::move(hint));
  }
  void Warn(std::string text) { Add(currentLine, true, std::move(text)); }
  void Error(int index, const std::string& text) override {
    int line = index >= 0 && index < static_cast<int>(instructionLines.size()) ? instructionLines[index] : 0;
    Add(line, false, text, ExplainError(text, {}));
  }

  int currentLine = 0;                // file line of the statement being compiled
  std::string currentStatement;       // its trimmed text
  // Must stay parallel to function.instructions: CompileFunction pops both together when it drops
  // a failed statement.
  std::vector<int> instructionLines;  // file line of each instruction of the function
  // Literal function names that StartThread and CallFunction calls name, with their line.
  std::vector<std::pair<int, std::string>> calledFunctions;

 private:
  std::vector<Diagnostic>& out_;
};

// Set only while Check's Load runs, so CollectReport does nothing at other times.
CheckLog* g_checkLog = nullptr;

// The reports made while a check compiles (the expression compiler's, mostly): findings
// of the current statement instead of boxes.
void CollectReport(report::Kind kind, std::string_view text) {
  // Only box reports become findings. Other kinds are dropped while a check runs.
  if (g_checkLog && kind == report::Kind::Box) g_checkLog->AddError(std::string(text), g_checkLog->currentStatement);
}

class StatementCompiler {
 public:
  StatementCompiler(TScript& script, TScriptFunction& function, CheckLog* log)
      : script_(script), function_(function), log_(log) {}

  // The order of tests decides the kind. A label comes first, then wait, then any line containing
  // ":=" is an assignment, then a registered command is tried before the keywords. "elseif" is
  // tested before "else", which would otherwise take it. The keywords if, elseif, else, while and
  // goto match by prefix.
  void Compile(std::string_view line, TScriptInstruction& ins) {
    std::string lower = ascii::Lower(line);
    // Every statement gets at least three slots, because conditions and jumps keep their fields in
    // slots 0 to 2, and DisarmJumps writes them without checking.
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
      // The condition skips "if(" and the last character. elseif skips 7 characters for "elseif(",
      // and while skips 6 for "while(".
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
      // The label is everything after the first five characters ("goto" and one more), so a bare
      // "goto" gives an empty label.
      SetText(ins.slots[0], line.size() > 5 ? line.substr(5) : std::string_view{});
    } else if (lower == "return") {
      ins.kind = kStmtReturn;
    } else {
      // CompileFunction turns this into a load error, or into a finding when a check runs.
      throw CStringException(std::string(line) + ":Unknow Command\n");
    }
  }

 private:
  static void SetText(TScriptArg& slot, std::string_view text) {
    slot.kind = TScriptArg::kText;
    slot.text = text;
  }

  // Compiles against the local names added so far in this function, so the expression sees only
  // the assignments on lines above it.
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
    // An "(" at position 0 leaves no name, so the line is not a call.
    if (open == std::string_view::npos || open == 0) return nullptr;
    return FindCommand(line.substr(0, open));
  }

  // Trims and lowercases the target. The value is a number literal, quoted text or an expression.
  // The target is then looked up in order: task variable, engine variable, else a local. For
  // example, x := "hi" makes x a text local and skips the other lookups.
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
      dst.integer = AddLocal(target);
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
    // Only a check warns. A plain load creates the local without a word.
    if (log_ && StartsWith(target, "record."))
      log_->Warn("'" + target + "' is not in the record file: it becomes a local variable and is never saved");
    dst.kind = TScriptArg::kLocal;
    dst.integer = AddLocal(target);
  }

  // Local names are found through a hash index kept beside the function's list.
  int LocalIndex(std::string_view name) const {
    // localIndex_ belongs to this compiler, which serves one function, so it knows only names that
    // AddLocal added for that function. An unknown name gives -1.
    auto it = localIndex_.find(std::string(name));
    return it == localIndex_.end() ? -1 : it->second;
  }

  int AddLocal(std::string_view name) {
    // emplace keeps the existing index of a known name, so each name gets one slot. A new name
    // takes the next position in localNames, which keeps the map and the list in step.
    auto [it, added] = localIndex_.emplace(std::string(name), static_cast<int>(function_.localNames.size()));
    if (added) function_.localNames.emplace_back(name);
    return it->second;
  }

  // Splits at the commas outside brackets. A bracket that does not match stops the
  // split, keeping the arguments completed before it.
  static std::vector<std::string_view> SplitArguments(std::string_view text) {
    // For example, "a,f(b,c),d" gives "a", "f(b,c)" and "d", while "a,b)" reports a mismatch and
    // gives only "a". Empty text gives no arguments, and a trailing comma gives an empty last
    // argument.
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
    // The argument text runs from just after the first "(" up to, but not including, the last
    // character. "Name(" gives no arguments, and so does "Name()".
    std::size_t open = line.find('(');
    std::string_view argText = line.size() >= open + 2 ? line.substr(open + 1, line.size() - open - 2)
                                                        : std::string_view{};
    std::vector<std::string_view> args = SplitArguments(argText);
    // Checked before the slots are sized, so that paramKinds[i] below stays within the array.
    if (args.size() > kMaxCommandArgs)
      throw CStringException(std::string(line) + ":Too Many Arguments (at most 32)\n");
    ins.command = &command;
    ins.argCount = static_cast<int>(args.size());
    ins.slots.resize(std::max<std::size_t>(args.size(), 3));
    if (log_) WarnAboutCall(command, args);
    for (std::size_t i = 0; i < args.size(); ++i)
      CompileArgument(args[i], command.paramKinds[i], ins.slots[i]);
    if (log_) NoteCalledFunction(command, ins);
  }

  // What a check says about a call that loads but may not do what it seems to.
  void WarnAboutCall(const TScriptCommand& command, const std::vector<std::string_view>& args) {
    for (std::string& w : CallWarnings(command.name, command.declaredCount, args)) log_->Warn(std::move(w));
  }

  // StartThread and CallFunction of a literal name: checked once the whole file is in.
  void NoteCalledFunction(const TScriptCommand& command, const TScriptInstruction& ins) {
    // The function name is the second argument of StartThread and the first of CallFunction. Only
    // literal text is recorded, so a name given by an input or an expression goes unchecked.
    int nameSlot = ascii::EqualNoCase(command.name, "StartThread") ? 1
                   : ascii::EqualNoCase(command.name, "CallFunction") ? 0 : -1;
    if (nameSlot >= 0 && nameSlot < ins.argCount && ins.slots[nameSlot].kind == TScriptArg::kText)
      log_->calledFunctions.emplace_back(log_->currentLine, ins.slots[nameSlot].text);
  }

  // The declared kind decides first. An integer goes through atoi, so text that is not a number
  // gives 0. A number is a literal or an expression. Text is empty, an input variable, or the
  // argument with surrounding quotes removed. A parameter of any kind falls through to the tests
  // below.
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
    // These tests run in order: quoted text, number literal, input name, a local added by an
    // assignment above this line, else an expression. For example, x counts as a local only when
    // an earlier line assigned x.
    if (Quoted(arg)) {
      SetText(slot, arg.substr(1, arg.size() - 2));
    } else if (expr::IsNumberText(arg)) {
      slot.kind = TScriptArg::kNumber;
      slot.number = expr::NumberFromText(arg);
    } else if (int input = expr::InputVariableIndex(arg); input >= 0) {
      SetInput(slot, arg, input);
    } else if (int local = LocalIndex(arg); local >= 0) {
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
  CheckLog* log_;
  std::unordered_map<std::string, int> localIndex_;
};

// The buffer is 64 bytes longer than the line, which holds the fixed text and the number. The
// index counts from 0 within the section and includes blank lines.
std::string LineHeader(int lineIndex, std::string_view rawLine) {
  std::string raw(rawLine);
  std::vector<char> buf(raw.size() + 64);
  std::snprintf(buf.data(), buf.size(), "[Instruction Line]=%d:\n %s\n", lineIndex, raw.c_str());
  return buf.data();
}

// A function left incomplete by a load error must not run into unfilled jumps: they
// leave the function instead.
void DisarmJumps(TScriptFunction& function) {
  // A jump to one past the last instruction leaves the function. Conditions get both of their jump
  // fields set to this value, and an end loses its jump through kNone.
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

bool OpensOrClosesBlock(int kind) {
  // These statements keep their instruction in a check even when they fail, so blocks still pair
  // with their ends.
  return kind == kStmtIf || kind == kStmtElseIf || kind == kStmtElse || kind == kStmtWhile || kind == kStmtEnd;
}

// Throws CStringException with the line header added for statement errors. With a
// check log nothing is thrown: every error is logged and compiling goes on; a block
// statement whose condition failed stays, so its end still matches.
void CompileFunction(TScript& script, TScriptFunction& function, const std::vector<std::string>& lines,
                     int firstLine, CheckLog* log) {
  // Whatever was built, also when a load error stops here, gets its runnable form.
  struct LowerOnExit {
    TScriptFunction& f;
    ~LowerOnExit() { LowerFunction(f); }
  } lower{function};
  StatementCompiler compiler(script, function, log);
  bool failed = false;
  // Restarts for each function, because the jump pass indexes this function's instructions.
  if (log) log->instructionLines.clear();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Blank lines make no instruction, but i still counts them, so ins.line stays the file line:
    // with firstLine 5 and i 3, the line is 8.
    std::string line = expr::TrimExpressionText(lines[i]);
    if (line.empty()) continue;
    TScriptInstruction& ins = function.instructions.emplace_back();
    ins.function = &function;
    ins.line = firstLine + static_cast<int>(i);
    if (log) {
      log->currentLine = ins.line;
      log->currentStatement = line;
      log->instructionLines.push_back(log->currentLine);
    }
    try {
      compiler.Compile(line, ins);
    } catch (const CStringException& e) {
      if (!log) {
        // Without a log, the failed instruction is dropped and the earlier ones are disarmed
        // before the error goes on to Load. LowerOnExit then lowers what remains.
        function.instructions.pop_back();
        DisarmJumps(function);
        throw CStringException(LineHeader(static_cast<int>(i), lines[i]) + e.message);
      }
      log->AddError(e.message, line);
      failed = true;
      // Any other failed statement is dropped together with its line entry.
      if (!OpensOrClosesBlock(ins.kind)) {
        function.instructions.pop_back();
        log->instructionLines.pop_back();
      }
    }
  }
  if (log) {
    // In a check, jumps are filled even after a statement error, so block errors are reported too.
    // Any failure disarms the jumps and skips the endless-loop search.
    if (!FillJumpTargets(function, log) || failed) {
      DisarmJumps(function);
      return;
    }
    for (const EndlessLoop& loop : FindEndlessLoops(function))
      log->Add(function.instructions[loop.instruction].line, true, loop.warning);
    return;
  }
  bool filled = false;
  try {
    // FillJumpTargets may throw. The jumps are disarmed before rethrowing, so the function never
    // keeps half-filled jumps.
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

// Compiles the file. Loading stops at the first failing function with a report box;
// a check (log given) shows nothing and compiles every function.
bool Load(TScript& script, const ConfigFile& file, std::string_view path, CheckLog* log = nullptr) {
  // Clears everything a previous load of this script built. A failed load therefore keeps only the
  // functions compiled before the failure.
  script.functions.clear();
  script.taskVariableNames.clear();
  script.events.fill(nullptr);
  script.expressions.clear();
  script.loadError.clear();

  TScript* previous = g_current;
  g_current = &script;
  for (const std::string& line : file.SectionLines("")) {
    std::string lower = ascii::Lower(line);
    // "#taskvar " is nine characters long. The name is the rest of the lowercased line, blanks
    // included, so "#taskvar Speed" gives "speed".
    if (StartsWith(lower, "#taskvar ")) script.taskVariableNames.push_back(lower.substr(9));
  }
  // Set before any function compiles, so expressions can resolve task variable names. It is
  // cleared again once every section is done.
  expr::SetTaskVariableNames(script.taskVariableNames);

  std::vector<std::string> names = file.SectionNames();
  // Reserving up front keeps the functions in place while the later ones are added, because each
  // instruction stores a pointer to its function.
  script.functions.reserve(names.size());
  bool ok = true;
  for (const std::string& name : names) {
    TScriptFunction& function = script.functions.emplace_back();
    function.name = name;
    // The body's lines, and the file line (from 1) of the first of them.
    int start = file.FindSection(name);
    std::vector<std::string> lines;
    // A name that FindSection does not find (start below 0) gives an empty function.
    if (start >= 0) lines.assign(file.lines.begin() + start, file.lines.begin() + file.SectionEnd(start) + 1);
    try {
      CompileFunction(script, function, lines, start + 1, log);
    } catch (const CStringException& e) {
      // The loop stops here, so later sections are not compiled and no events are bound.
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

// Lines that load without an error but not as they read: a task variable whose name
// takes in a blank or comment, a header that is not alone on its line.
void WarnAboutLayout(const ConfigFile& file, CheckLog& log) {
  // Only lines before the first one starting with "[" count as the global part for the #taskvar
  // check.
  bool global = true;
  for (std::size_t i = 0; i < file.lines.size(); ++i) {
    const std::string& raw = file.lines[i];
    int line = static_cast<int>(i) + 1;
    if (!raw.empty() && raw[0] == '[') global = false;
    // Looks for a blank, tab or slash after the prefix, so "#taskvar hp // health" is flagged.
    if (global && StartsWith(ascii::Lower(raw), "#taskvar ") &&
        raw.find_first_of(" \t/", 9) != std::string::npos)
      log.Add(line, true, "the task variable's name is everything after \"#taskvar \", blanks and comments "
                          "included: no statement can name '" + raw.substr(9) + "'");
    std::string trimmed = cfg::Trim(raw);
    // Flags a bracketed line whenever Trim removed anything from it.
    if (trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']' && !ascii::EqualNoCase(raw, trimmed))
      log.Add(line, true, "a header must stand alone on its line (no blanks or comment): function '" +
                              trimmed.substr(1, trimmed.size() - 2) + "' gets none of the lines below it");
  }
}

bool Check(TScript& script, const ConfigFile& file, std::string_view path, std::vector<Diagnostic>& out) {
  // Marks where this check's findings start, so sorting and deduping touch only those.
  std::size_t first = out.size();
  CheckLog log(out);
  CheckLog* previousLog = g_checkLog;
  g_checkLog = &log;
  // While Load runs, box reports go through CollectReport. The previous sink and log are put back
  // afterwards.
  report::Sink previousSink = report::SetSink(&CollectReport);
  Load(script, file, path, &log);
  report::SetSink(previousSink);
  g_checkLog = previousLog;
  WarnAboutLayout(file, log);
  // Checked after the whole file has loaded, since a call may name a function defined further
  // down. For example, StartThread(x, Foo) names " Foo", which gets the extra note.
  for (const auto& [line, name] : log.calledFunctions)
    if (!script.FindFunction(name))
      log.Add(line, true,
              "no function '" + name + "' in this script: the call will find nothing to run" +
                  (name.empty() || (name[0] != ' ' && name[0] != '\t') ? ""
                                                                      : " (the blank after the comma is part of the name)"));
  // In line order, each finding once (two sections of one name compile the same lines).
  auto mine = out.begin() + static_cast<std::ptrdiff_t>(first);
  // The stable sort keeps findings of one line in the order they were made.
  std::stable_sort(mine, out.end(), [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
  // Duplicates are judged by line, kind and text, ignoring the hint, so the first copy of a
  // finding is the one kept.
  std::set<std::tuple<int, bool, std::string>> seen;
  out.erase(std::remove_if(mine, out.end(),
                           [&](const Diagnostic& d) { return !seen.emplace(d.line, d.warning, d.text).second; }),
            out.end());
  // True when none of this check's findings is an error; warnings alone still pass.
  return std::none_of(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                      [](const Diagnostic& d) { return !d.warning; });
}

}  // namespace

// Outside any load, this is the value restored by the outermost load, nullptr at first.
TScript* CurrentScript() { return g_current; }

bool LoadScriptFile(TScript& script, std::string_view path, bool pathResolved) {
  std::string full = pathResolved ? std::string(path) : paths::Resolve(path);
  script.file = paths::GameName(full);
  bool exists = platform::FileExists(full);
  ConfigFile file = cfg::OpenDataFile(full);
  // Load runs even when the file does not exist, but the result is then false, even if Load
  // succeeds.
  return Load(script, file, full) && exists;
}

// The lines stand in for the file contents. The path is not resolved; it only names the script in
// messages and in script.file.
bool LoadScriptText(TScript& script, const std::vector<std::string>& lines, std::string_view path) {
  ConfigFile file;
  file.path = path;
  file.lines = lines;
  script.file = path;
  return Load(script, file, path);
}

// Unlike LoadScriptFile, the path is not resolved, and a missing file is not by itself reported as
// a failure.
bool CheckScriptFile(TScript& script, std::string_view path, std::vector<Diagnostic>& out) {
  ConfigFile file = cfg::OpenDataFile(path);
  script.file = paths::GameName(path);
  return Check(script, file, path, out);
}

bool CheckScriptText(TScript& script, const std::vector<std::string>& lines, std::string_view path,
                     std::vector<Diagnostic>& out) {
  ConfigFile file;
  file.path = path;
  file.lines = lines;
  script.file = path;
  return Check(script, file, path, out);
}

}  // namespace script
