// orvane-errors-doc: docs/errors.md from the engine's own sources. Every message text
// handed to a report (a box, a warning, a link message, a compiler error) is taken from
// the call that sends it, and joined with its English meaning and usual cause from
// explanations.txt beside this file (the table the script check's hints use too).
//
//   orvane-errors-doc SOURCE_DIR            prints docs/errors.md
//   orvane-errors-doc SOURCE_DIR --missing  prints the messages without an explanation
//                                           (exit code 1 when there is one)
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text.h"
#include "script/explanations.h"

namespace {

namespace fs = std::filesystem;

// Library folders whose messages reach the game maker.
constexpr const char* kFolders[] = {"app", "shell", "data", "script", "math", "motion", "render", "effects",
                                    "model", "gui", "world", "terrain", "audio", "input", "scenefx", "selection"};

struct Call {
  std::string name;
  int argument;  // which argument holds the message; -1: the last
  std::string form;
  bool helper = false;  // one of ours that passes a message on: called as a free function
};

const Call kCalls[] = {
    {"GlobalMessage", 0, "box \"global\""},
    {"MessageBox", 0, "box"},
    {"Warning", -1, "warning box"},
    {"ObjectMessage", -1, "box"},
    {"ListError", -1, "box"},
    {"ReportError", 0, "box \"global\""},
    {"LinkMessage", 0, "debug link"},
    {"SendLink", 0, "debug link"},
    {"CStringException", 0, "script load error"},
    {"Thrown", 1, "script load error"},
    {"Reported", 1, "script load error"},
};

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The text of a C++ string literal's body, escapes decoded.
std::string Unescape(const std::string& body) {
  std::string out;
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (body[i] != '\\' || i + 1 >= body.size()) {
      out += body[i];
      continue;
    }
    char c = body[++i];
    if (c == 'x') {
      int v = 0, n = 0;
      while (i + 1 < body.size() && n < 2 && std::isxdigit(static_cast<unsigned char>(body[i + 1]))) {
        v = v * 16 + std::stoi(std::string(1, body[++i]), nullptr, 16);
        ++n;
      }
      out += static_cast<char>(v);
    } else if (c == 'n') {
      out += ' ';
    } else if (c == 't') {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

// The arguments of the call whose "(" is at open, split at top-level commas.
std::vector<std::string> Arguments(const std::string& src, std::size_t open) {
  std::vector<std::string> args;
  int depth = 0;
  std::string cur;
  for (std::size_t i = open + 1; i < src.size(); ++i) {
    char c = src[i];
    if (c == '"' || c == '\'') {
      std::size_t j = i + 1;
      while (j < src.size() && src[j] != c) j += src[j] == '\\' ? 2 : 1;
      cur += src.substr(i, j - i + 1);
      i = j;
      continue;
    }
    if (c == '(' || c == '[' || c == '{') ++depth;
    if (c == ')' || c == ']' || c == '}') {
      if (depth == 0) break;
      --depth;
    }
    if (c == ',' && depth == 0) {
      args.push_back(cur);
      cur.clear();
      continue;
    }
    cur += c;
  }
  args.push_back(cur);
  return args;
}

// The message an argument builds: its literals, with "…" where a value is put in.
// Names of constants defined in the file stand for their literal.
std::string Message(const std::string& arg, const std::map<std::string, std::string>& constants) {
  std::string out;
  bool gap = false;
  std::size_t i = 0;
  auto flushGap = [&] {
    bool endsInGap = out.size() >= 3 && out.compare(out.size() - 3, 3, "\xE2\x80\xA6") == 0;
    if (gap && !endsInGap) out += "\xE2\x80\xA6";
    gap = false;
  };
  while (i < arg.size()) {
    char c = arg[i];
    if (c == '"') {
      std::size_t j = i + 1;
      while (j < arg.size() && arg[j] != '"') j += arg[j] == '\\' ? 2 : 1;
      flushGap();
      out += platform::GbkToUtf8(Unescape(arg.substr(i + 1, j - i - 1)));
      i = j + 1;
    } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      std::size_t j = i;
      while (j < arg.size() && (std::isalnum(static_cast<unsigned char>(arg[j])) || arg[j] == '_' || arg[j] == ':'))
        ++j;
      std::string word = arg.substr(i, j - i);
      auto k = constants.find(word);
      if (k != constants.end()) {
        flushGap();
        out += k->second;
      } else if (word != "std::string" && word != "std::string_view") {
        gap = true;
      }
      i = j;
    } else {
      if (c != '+' && c != ' ' && c != '(' && c != ')' && c != '\n') gap = true;
      ++i;
    }
  }
  if (gap && !out.empty()) flushGap();
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The argument with a choice between two literals ("cond ? \"a\" : \"b\"") once per
// literal: each is a message of its own.
std::vector<std::string> Alternatives(const std::string& arg) {
  static const std::regex choice(R"([!\w.>-]+(?:\(\))?\s*\?\s*("(?:[^"\\]|\\.)*")\s*:\s*("(?:[^"\\]|\\.)*"))");
  std::smatch m;
  if (!std::regex_search(arg, m, choice)) return {arg};
  std::vector<std::string> out;
  for (int side : {1, 2})
    for (std::string& rest : Alternatives(m.suffix().str())) out.push_back(m.prefix().str() + m[side].str() + rest);
  return out;
}

// The names of a parameter list "(const std::string& text, int n = 0)": text, n.
std::vector<std::string> ParameterNames(const std::string& list) {
  std::vector<std::string> names;
  for (std::string p : Arguments("(" + list + ")", 0)) {
    p = p.substr(0, p.find('='));
    static const std::regex last(R"((\w+)\s*(?:\[\s*\])?\s*$)");
    std::smatch m;
    names.push_back(std::regex_search(p, m, last) ? m[1].str() : "");
  }
  return names;
}

std::string Trimmed(std::string s) {
  s.erase(std::remove_if(s.begin(), s.end(), ::isspace), s.end());
  return s;
}

// Each "name(" in src where name stands as a word and is called, by its "(" position;
// with freeOnly, not where it is called on an object ("log.name(", "log->name(").
std::vector<std::size_t> CallsOf(const std::string& src, const std::string& name, bool freeOnly = false) {
  std::vector<std::size_t> at;
  for (std::size_t i = src.find(name); i != std::string::npos; i = src.find(name, i + 1)) {
    if (i > 0 && (std::isalnum(static_cast<unsigned char>(src[i - 1])) || src[i - 1] == '_')) continue;
    if (freeOnly && i > 0 && (src[i - 1] == '.' || (src[i - 1] == '>' && i > 1 && src[i - 2] == '-'))) continue;
    std::size_t paren = src.find_first_not_of(" \t", i + name.size());
    if (paren != std::string::npos && src[paren] == '(') at.push_back(paren);
  }
  return at;
}

const std::regex& Definition() {
  // A member defined outside its class ("void CHeightTerrain::Message(...)") counts by
  // its own name.
  static const std::regex definition(R"(\b(?:void|bool|int)\s+(?:\w+::)?(\w+)\s*\(([^()]*)\)\s*(?:const\s*)?\{)");
  return definition;
}

// The body of the definition a Definition() match is: from its "{" to the matching "}".
std::pair<std::size_t, std::size_t> Body(const std::string& src, const std::smatch& m) {
  std::size_t open = static_cast<std::size_t>(m.position() + m.length()) - 1, close = open;
  for (int depth = 0; close < src.size(); ++close) {
    depth += src[close] == '{' ? 1 : src[close] == '}' ? -1 : 0;
    if (depth == 0) break;
  }
  return {open, close};
}

bool IsCall(const std::vector<Call>& calls, const std::string& name) {
  return std::any_of(calls.begin(), calls.end(), [&](const Call& c) { return c.name == name; });
}

// Functions that hand one of their parameters on as the message of a reporting call,
// such as `void Warn(const std::string& text) { report::Warning(kSource, text); }`:
// calls of them send messages as well. Helpers of helpers are found too.
void AddHelpers(const std::vector<std::string>& sources, std::vector<Call>& calls) {
  for (bool grew = true; grew;) {
    grew = false;
    for (const std::string& src : sources)
      for (std::sregex_iterator it(src.begin(), src.end(), Definition()), end; it != end; ++it) {
        const std::string name = (*it)[1];
        if (IsCall(calls, name)) continue;
        const std::vector<std::string> params = ParameterNames((*it)[2]);
        auto [open, close] = Body(src, *it);
        const std::string body = src.substr(open, close - open + 1);
        for (std::size_t c = 0; c < calls.size() && !grew; ++c)
          for (std::size_t paren : CallsOf(body, calls[c].name)) {
            std::vector<std::string> args = Arguments(body, paren);
            int index = calls[c].argument < 0 ? static_cast<int>(args.size()) - 1 : calls[c].argument;
            if (index < 0 || index >= static_cast<int>(args.size())) continue;
            auto p = std::find(params.begin(), params.end(), Trimmed(args[static_cast<std::size_t>(index)]));
            if (p == params.end() || p->empty()) continue;
            calls.push_back({name, static_cast<int>(p - params.begin()), calls[c].form, true});
            grew = true;
            break;
          }
      }
  }
}

// Where the reporting functions and helpers of a file are defined: their bodies only
// pass messages on (and frame them), they send none of their own.
std::vector<std::pair<std::size_t, std::size_t>> ReportingBodies(const std::string& src,
                                                                 const std::vector<Call>& calls) {
  std::vector<std::pair<std::size_t, std::size_t>> bodies;
  for (std::sregex_iterator it(src.begin(), src.end(), Definition()), end; it != end; ++it)
    if (IsCall(calls, (*it)[1])) bodies.push_back(Body(src, *it));
  return bodies;
}

struct Found {
  std::string text;  // UTF-8, "…" for values put in
  std::string form;
  std::set<std::string> files;
};

std::map<std::string, Found> Scan(const fs::path& source) {
  std::map<std::string, Found> found;
  const std::regex constantDef(R"((k\w+)(?:\[\])?\s*=\s*"((?:[^"\\]|\\.)*)\")");
  // The whole right side: "cant find object:" + name + ":for " reads "cant find object:…:for …".
  const std::regex assigned(R"(\b(\w+)\s*=\s*("(?:[^"\\]|\\.)*\"[^;]*);)");
  const std::regex gbkMacro(R"(ORVANE_GBK_MESSAGE\(\s*(\w+)\s*,\s*"([^"]*)\"\))");
  std::vector<fs::path> files;
  for (const char* folder : kFolders) {
    fs::path dir = source / folder;
    if (!fs::exists(dir)) continue;
    std::vector<fs::path> inFolder;
    for (const auto& e : fs::recursive_directory_iterator(dir))
      if (e.path().extension() == ".cpp" || e.path().extension() == ".h") inFolder.push_back(e.path());
    std::sort(inFolder.begin(), inFolder.end());
    files.insert(files.end(), inFolder.begin(), inFolder.end());
  }
  std::vector<std::string> sources;
  for (const fs::path& f : files) sources.push_back(ReadFile(f));
  std::vector<Call> calls(std::begin(kCalls), std::end(kCalls));
  AddHelpers(sources, calls);
  for (std::size_t n = 0; n < files.size(); ++n) {
    const fs::path& f = files[n];
    const std::string& src = sources[n];
    std::string rel = fs::relative(f, source).generic_string();
    std::map<std::string, std::string> constants;
    for (std::sregex_iterator it(src.begin(), src.end(), constantDef), end; it != end; ++it)
      constants[(*it)[1]] = platform::GbkToUtf8(Unescape((*it)[2]));
    std::multimap<std::string, std::string> assignments;  // variable -> each literal it gets
    for (std::sregex_iterator it(src.begin(), src.end(), assigned), end; it != end; ++it) {
      // A variable that more is added to later ("text += owner;") ends in a value.
      std::string text = Message((*it)[2], constants);
      const bool grows = std::regex_search(src, std::regex("\\b" + (*it)[1].str() + "\\s*\\+="));
      if (grows && !text.empty() && text.compare(text.size() - std::min<std::size_t>(3, text.size()), 3, "\xE2\x80\xA6"))
        text += " \xE2\x80\xA6";
      assignments.emplace((*it)[1], text);
    }
    auto add = [&](const std::string& text, const char* form) {
      // A text of values only ("…:…") says nothing by itself.
      std::string words = std::regex_replace(text, std::regex("\xE2\x80\xA6"), "");
      auto wordChar = [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)) || (ch & 0x80); };
      if (std::count_if(words.begin(), words.end(), wordChar) < 3) return;
      Found& e = found[text];
      e.text = text;
      if (e.form.empty()) e.form = form;
      e.files.insert(rel);
    };
    for (std::sregex_iterator it(src.begin(), src.end(), gbkMacro), end; it != end; ++it)
      add((*it)[2], "debug link or box");
    const auto bodies = ReportingBodies(src, calls);
    for (const Call& call : calls) {
      // Plain search for "name(" at a word start: far quicker than a regular expression.
      for (std::size_t open : CallsOf(src, call.name, call.helper)) {
        if (std::any_of(bodies.begin(), bodies.end(), [&](auto b) { return open > b.first && open < b.second; }))
          continue;
        // Declarations and definitions of the reporting functions themselves.
        std::size_t lineStart = src.rfind('\n', open);
        std::string before = src.substr(lineStart + 1, open - lineStart - 1);
        if (before.find("void ") != std::string::npos || before.find("bool ") != std::string::npos ||
            before.find("explicit ") != std::string::npos)
          continue;
        std::vector<std::string> args = Arguments(src, open);
        int index = call.argument < 0 ? static_cast<int>(args.size()) - 1 : call.argument;
        if (index < 0 || index >= static_cast<int>(args.size())) continue;
        const std::string& arg = args[static_cast<std::size_t>(index)];
        const std::string bare = Trimmed(arg);
        if (Message(arg, constants).empty() && assignments.count(bare)) {
          auto [a, b] = assignments.equal_range(bare);
          for (auto x = a; x != b; ++x) add(x->second, call.form.c_str());
          continue;
        }
        for (const std::string& one : Alternatives(arg)) add(Message(one, constants), call.form.c_str());
      }
    }
  }
  return found;
}

struct Explanation {
  std::string meaning;
  std::string cause;
};

// explanations.txt, read from the source tree (so --missing sees edits at once).
std::map<std::string, Explanation> Explanations(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::map<std::string, Explanation> out;
  for (script::MessageExplanation& e : script::ParseExplanations(text.str()))
    out.emplace(std::move(e.message), Explanation{std::move(e.meaning), std::move(e.cause)});
  return out;
}

std::string Cell(const std::string& s) {
  std::string out;
  for (char c : s) out += c == '|' ? std::string("\\|") : std::string(1, c);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: orvane-errors-doc SOURCE_DIR [--missing]\n");
    return 2;
  }
  fs::path source = argv[1];
  bool missingOnly = argc > 2 && std::string(argv[2]) == "--missing";
  std::map<std::string, Found> found = Scan(source);
  std::map<std::string, Explanation> explained = Explanations(source / "tools/errors_doc/explanations.txt");

  if (missingOnly) {
    int missing = 0;
    for (const auto& [text, f] : found)
      if (!explained.count(text)) {
        std::printf("%s\t(%s)\n", text.c_str(), f.files.begin()->c_str());
        ++missing;
      }
    for (const auto& [text, e] : explained)
      if (!found.count(text)) std::printf("no longer sent: %s\n", text.c_str());
    return missing ? 1 : 0;
  }

  std::string md =
      "# Messages of the engine\n"
      "\n"
      "<!-- Generated by `orvane-errors-doc . > docs/errors.md` from the calls that send each\n"
      "     message and tools/errors_doc/explanations.txt. Do not edit; a test fails when it is stale. -->\n"
      "\n"
      "Every message the engine can show or send over the debug link, as it is written\n"
      "(`…` stands for a value put in: a name, a path, a number). Boxes appear as dialogs, or on\n"
      "standard error with `--no-dialogs` and `--headless`, and also go over the debug link;\n"
      "link messages go over the debug link only (`orvane-monitor` prints them). Script load\n"
      "errors are shown in a box captioned with the script's name, after the lines\n"
      "`[File]=` path, `[script]=` function and, for a statement, `[Instruction Line]=` its\n"
      "position in the function; `orvane --check` prints them as `file:line:` instead.\n"
      "\n"
      "| Message | Sent as | Meaning | Usual cause | Sent from |\n"
      "|---|---|---|---|---|\n";
  std::vector<const Found*> rows;
  for (const auto& [text, f] : found) rows.push_back(&f);
  std::sort(rows.begin(), rows.end(), [](const Found* a, const Found* b) {
    return std::tie(*a->files.begin(), a->text) < std::tie(*b->files.begin(), b->text);
  });
  for (const Found* f : rows) {
    auto e = explained.find(f->text);
    std::string files;
    for (const std::string& file : f->files) files += (files.empty() ? "" : ", ") + ("`" + file + "`");
    md += "| `" + Cell(f->text) + "` | " + f->form + " | " + Cell(e == explained.end() ? "?" : e->second.meaning) +
          " | " + Cell(e == explained.end() ? "?" : e->second.cause) + " | " + files + " |\n";
  }
  std::fputs(md.c_str(), stdout);
  return 0;
}
