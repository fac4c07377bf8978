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
  const char* name;
  int argument;  // which argument holds the message; -1: the last
  const char* form;
};

constexpr Call kCalls[] = {
    {"GlobalMessage", 0, "box \"global\""},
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

struct Found {
  std::string text;  // UTF-8, "…" for values put in
  std::string form;
  std::set<std::string> files;
};

std::map<std::string, Found> Scan(const fs::path& source) {
  std::map<std::string, Found> found;
  const std::regex constantDef(R"((k\w+)(?:\[\])?\s*=\s*"((?:[^"\\]|\\.)*)\")");
  const std::regex assigned(R"(\b(\w+)\s*=\s*"((?:[^"\\]|\\.)*)\")");
  const std::regex gbkMacro(R"(ORVANE_GBK_MESSAGE\(\s*(\w+)\s*,\s*"([^"]*)\"\))");
  for (const char* folder : kFolders) {
    fs::path dir = source / folder;
    if (!fs::exists(dir)) continue;
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(dir))
      if (e.path().extension() == ".cpp" || e.path().extension() == ".h") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
      std::string src = ReadFile(f);
      std::string rel = fs::relative(f, source).generic_string();
      std::map<std::string, std::string> constants;
      for (std::sregex_iterator it(src.begin(), src.end(), constantDef), end; it != end; ++it)
        constants[(*it)[1]] = platform::GbkToUtf8(Unescape((*it)[2]));
      std::multimap<std::string, std::string> assignments;  // variable -> each literal it gets
      for (std::sregex_iterator it(src.begin(), src.end(), assigned), end; it != end; ++it)
        assignments.emplace((*it)[1], platform::GbkToUtf8(Unescape((*it)[2])));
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
      for (const Call& call : kCalls) {
        // Plain search for "name(" at a word start: far quicker than a regular expression.
        std::string key = call.name;
        for (std::size_t at = src.find(key); at != std::string::npos; at = src.find(key, at + 1)) {
          if (at > 0 && (std::isalnum(static_cast<unsigned char>(src[at - 1])) || src[at - 1] == '_')) continue;
          std::size_t paren = src.find_first_not_of(" \t", at + key.size());
          if (paren == std::string::npos || src[paren] != '(') continue;
          std::size_t open = paren;
          // Declarations and definitions of the reporting functions themselves.
          std::size_t lineStart = src.rfind('\n', open);
          std::string before = src.substr(lineStart + 1, open - lineStart - 1);
          if (before.find("void ") != std::string::npos || before.find("bool ") != std::string::npos ||
              before.find("explicit ") != std::string::npos)
            continue;
          std::vector<std::string> args = Arguments(src, open);
          int index = call.argument < 0 ? static_cast<int>(args.size()) - 1 : call.argument;
          if (index < 0 || index >= static_cast<int>(args.size())) continue;
          std::string arg = args[static_cast<std::size_t>(index)];
          std::string text = Message(arg, constants);
          std::string bare = arg;
          bare.erase(std::remove_if(bare.begin(), bare.end(), ::isspace), bare.end());
          if (text.empty() && assignments.count(bare)) {
            auto [a, b] = assignments.equal_range(bare);
            for (auto x = a; x != b; ++x) add(x->second, call.form);
            continue;
          }
          add(text, call.form);
        }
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
