// Jump targets of one function, resolved after all its statements are compiled. Every
// pass is linear in the function's size: chain ends come from one pass with a stack of
// open blocks, labels from a hash table.
#include <string>
#include <unordered_map>
#include <vector>

#include "script/compiler.h"
#include "script/expr/report_error.h"
#include "script/expr/string_exception.h"

namespace script {
namespace {

using Code = std::vector<TScriptInstruction>;

void SetJump(TScriptArg& slot, int target) {
  slot.kind = TScriptArg::kInteger;
  slot.integer = target;
}

// For every if and elseif, the end of its chain: the first later end met at nesting
// depth 0, where if and while open a level and end closes one (elseif and else do not
// count). -1 when there is none.
std::vector<int> ChainEnds(const Code& code) {
  struct Level {
    std::vector<int> waiting;  // ifs and elseifs whose chain this level's end closes
  };
  std::vector<int> ends(code.size(), -1);
  std::vector<Level> open;
  Level outside;  // ends met with no block open
  auto innermost = [&]() -> Level& { return open.empty() ? outside : open.back(); };
  for (int i = 0; i < static_cast<int>(code.size()); ++i) {
    switch (code[i].kind) {
      case kStmtIf:
        open.push_back({{i}});
        break;
      case kStmtWhile:
        open.push_back({});
        break;
      case kStmtElseIf:
        innermost().waiting.push_back(i);
        break;
      case kStmtEnd: {
        Level& level = innermost();
        for (int w : level.waiting) ends[w] = i;
        if (open.empty())
          outside.waiting.clear();
        else
          open.pop_back();
        break;
      }
      default:
        break;
    }
  }
  return ends;
}

// Fills one function's jumps. Without a sink an error stops at once, as loading
// requires (thrown, or reported with false); with one, each error goes to the sink and
// filling goes on where it safely can.
class JumpFiller {
 public:
  JumpFiller(Code& code, JumpErrorSink* sink) : code_(code), sink_(sink) {}

  bool Run() {
    if (sink_) {
      Gotos();
      Blocks();
      Loops();
      return !failed_;
    }
    return Gotos() && Blocks() && Loops();
  }

 private:
  // A reported error: false when filling must stop.
  bool Reported(int at, const std::string& text) {
    failed_ = true;
    if (sink_) {
      sink_->Error(at, text);
      return true;
    }
    expr::ReportError(text);
    return false;
  }
  // A thrown error: throws unless a sink collects it.
  void Thrown(int at, const std::string& text) {
    failed_ = true;
    if (!sink_) throw CStringException(text);
    sink_->Error(at, text);
  }

  bool Gotos() {
    std::unordered_map<std::string, int> labels;
    for (int i = 0; i < static_cast<int>(code_.size()); ++i)
      if (code_[i].kind == kStmtLabel) labels.emplace(code_[i].slots[0].text, i);  // first wins
    for (int i = 0; i < static_cast<int>(code_.size()); ++i) {
      TScriptInstruction& ins = code_[i];
      if (ins.kind != kStmtGoto) continue;
      auto found = labels.find(ins.slots[0].text);
      if (found == labels.end()) {
        if (!Reported(i, "Goto Label: " + ins.slots[0].text + " is not Defined")) return false;
        continue;
      }
      ins.slots[0].integer = found->second;
    }
    return true;
  }

  bool Blocks() {
    std::vector<int> ends = ChainEnds(code_);
    std::vector<int> open;  // instruction indexes of if, elseif, else, while
    std::vector<bool> endless(code_.size(), false);
    for (int i = 0; i < static_cast<int>(code_.size()); ++i) {
      TScriptInstruction& ins = code_[i];
      switch (ins.kind) {
        case kStmtIf:
          if (ends[i] < 0) {
            Thrown(i, "Cant find End for If at line:" + std::to_string(i));
            endless[i] = true;
          }
          ins.slots[2].integer = ends[i];
          open.push_back(i);
          break;
        case kStmtWhile:
          open.push_back(i);
          break;
        case kStmtElse:
        case kStmtElseIf: {
          int top = open.empty() ? -1 : code_[open.back()].kind;
          if (top != kStmtIf && top != kStmtElseIf) {
            if (ins.kind == kStmtElse)
              Thrown(i, "This 'Else' has no Corresponding 'If/elseif',script line:" + std::to_string(i));
            else
              Thrown(i, "This 'Elseif' has no Corresponding 'If/elseif',script line:" + std::to_string(i));
            endless[i] = true;  // named once: not again as a block left open
          } else {
            code_[open.back()].slots[1].integer = ins.kind == kStmtElse ? i + 1 : i;
            open.pop_back();
          }
          if (ins.kind == kStmtElseIf) {
            if (ends[i] < 0) {
              Thrown(i, "Cant find End for Elseif at line:" + std::to_string(i));
              endless[i] = true;
            }
            ins.slots[2].integer = ends[i];
          }
          open.push_back(i);
          break;
        }
        case kStmtEnd: {
          if (open.empty()) {
            if (!Reported(i, "This 'End' has no Corresponding 'While/If',script line:" + std::to_string(i))) return false;
            break;
          }
          TScriptInstruction& block = code_[open.back()];
          int blockIndex = open.back();
          open.pop_back();
          if (block.kind == kStmtElse) {
            SetJump(block.slots[0], i + 1);
          } else {
            block.slots[1].integer = i + 1;
            if (block.kind == kStmtWhile) SetJump(ins.slots[0], blockIndex);
          }
          break;
        }
        default:
          break;
      }
    }
    if (!sink_) {
      if (!open.empty())
        throw CStringException("If or While and endif does not correspond at " + std::to_string(open.back()));
      return true;
    }
    // Collecting: every block still open lacks its end, once per block.
    for (auto it = open.rbegin(); it != open.rend(); ++it)
      if (!endless[*it]) Thrown(*it, "If or While and endif does not correspond at " + std::to_string(*it));
    return true;
  }

  bool Loops() {
    std::vector<int> open;  // ifs and whiles
    std::vector<int> whiles;  // positions in open of the whiles, innermost last
    for (int i = 0; i < static_cast<int>(code_.size()); ++i) {
      TScriptInstruction& ins = code_[i];
      switch (ins.kind) {
        case kStmtIf:
        case kStmtWhile:
          if (ins.kind == kStmtWhile) whiles.push_back(static_cast<int>(open.size()));
          open.push_back(i);
          break;
        case kStmtEnd:
          if (open.empty()) {
            // Collecting, the block pass has already named this end.
            if (!sink_ && !Reported(i, "This 'End' has no Corresponding 'While/If',script line:" + std::to_string(i)))
              return false;
            break;
          }
          open.pop_back();
          if (!whiles.empty() && whiles.back() == static_cast<int>(open.size())) whiles.pop_back();
          break;
        case kStmtContinue:
        case kStmtBreak: {
          if (whiles.empty()) {
            bool goOn = ins.kind == kStmtContinue
                            ? Reported(i, "This 'continue' has no Corresponding 'While',script line:" + std::to_string(i))
                            : Reported(i, "This 'break' has no Corresponding 'While',script line:" + std::to_string(i));
            if (!goOn) return false;
            break;
          }
          int loop = open[whiles.back()];
          SetJump(ins.slots[0], ins.kind == kStmtContinue ? loop : code_[loop].slots[1].integer);
          break;
        }
        default:
          break;
      }
    }
    return true;
  }

  Code& code_;
  JumpErrorSink* sink_;
  bool failed_ = false;
};

}  // namespace

bool FillJumpTargets(TScriptFunction& function, JumpErrorSink* sink) {
  return JumpFiller(function.instructions, sink).Run();
}

}  // namespace script
