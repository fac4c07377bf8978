// What the HLSL source text itself tells: the declared initial values of global
// constants (the compiled form does not keep them) and global names declared twice.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "platform/gfx/shader_translate.h"

namespace gfx {
namespace {

bool IdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool Digit(char c) { return c >= '0' && c <= '9'; }

// The text with comments replaced by spaces.
std::string WithoutComments(std::string_view s) {
  std::string out(s);
  for (size_t i = 0; i + 1 < out.size(); ++i) {
    if (out[i] == '/' && out[i + 1] == '/') {
      while (i < out.size() && out[i] != '\n') out[i++] = ' ';
    } else if (out[i] == '/' && out[i + 1] == '*') {
      size_t e = out.find("*/", i + 2);
      size_t stop = e == std::string::npos ? out.size() : e + 2;
      for (; i < stop; ++i)
        if (out[i] != '\n') out[i] = ' ';
      --i;
    }
  }
  return out;
}

// Every number literal of an initialiser, in order; identifiers (float4, ...) are skipped.
std::vector<float> Numbers(std::string_view s) {
  std::vector<float> v;
  for (size_t i = 0; i < s.size();) {
    char c = s[i];
    if (IdentStart(c)) {
      while (i < s.size() && IdentChar(s[i])) ++i;
    } else if (Digit(c) || (c == '.' && i + 1 < s.size() && Digit(s[i + 1]))) {
      bool negative = false;
      size_t j = i;
      while (j > 0 && (s[j - 1] == ' ' || s[j - 1] == '\t' || s[j - 1] == '\n' || s[j - 1] == '\r')) --j;
      if (j > 0 && s[j - 1] == '-') negative = true;
      size_t end = i;
      while (end < s.size() && (Digit(s[end]) || s[end] == '.')) ++end;
      // An 'e' with no digits after it is not part of the number, and is later skipped as an
      // identifier.
      if (end < s.size() && (s[end] == 'e' || s[end] == 'E')) {
        size_t k = end + 1;
        if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
        if (k < s.size() && Digit(s[k])) {
          while (k < s.size() && Digit(s[k])) ++k;
          end = k;
        }
      }
      float f = std::strtof(std::string(s.substr(i, end - i)).c_str(), nullptr);
      v.push_back(negative ? -f : f);
      i = end;
      while (i < s.size() && (s[i] == 'f' || s[i] == 'F' || s[i] == 'h' || s[i] == 'H')) ++i;
      // At most 16 floats are kept, as many as a 4x4 matrix has.
      if (v.size() >= 16) break;
    } else {
      ++i;
    }
  }
  return v;
}

// One top-level statement: "[qualifiers] type name [: register(x)] = initialiser".
void ReadStatement(std::string_view st, std::vector<DeclaredDefault>& out) {
  size_t eq = st.find('=');
  if (eq == std::string_view::npos) return;
  std::string_view head = st.substr(0, eq);
  // Parentheses before the '=' without a colon mark a function head. With a colon they are a
  // register binding and are allowed.
  if (head.find('(') != std::string_view::npos && head.find(':') == std::string_view::npos) return;
  size_t colon = head.find(':');
  if (colon != std::string_view::npos) head = head.substr(0, colon);
  std::vector<std::string> words;
  for (size_t i = 0; i < head.size();) {
    if (IdentStart(head[i])) {
      size_t b = i;
      while (i < head.size() && IdentChar(head[i])) ++i;
      words.emplace_back(head.substr(b, i - b));
    } else {
      ++i;
    }
  }
  // Fewer than two words means there is no type in front of the name.
  if (words.size() < 2) return;
  for (const std::string& w : words)
    if (w == "static" || w == "struct" || w == "return" || w == "typedef") return;
  DeclaredDefault d;
  d.name = words.back();
  d.values = Numbers(st.substr(eq + 1));
  if (!d.values.empty()) out.push_back(std::move(d));
}

}  // namespace

namespace {

// Calls f with every statement at the top level (outside function and struct bodies).
template <typename F>
void ForEachGlobalStatement(std::string_view source, F f) {
  // Braces, ';' and '#' inside comments do not count because comments are blanked first.
  std::string text = WithoutComments(source);
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '{') {
      // An initialiser list "= { ... }" stays inside its statement.
      size_t j = i;
      while (j > start && (text[j - 1] == ' ' || text[j - 1] == '\t' || text[j - 1] == '\n' || text[j - 1] == '\r')) --j;
      // At the top level, a '{' that does not follow '=' opens a function or struct body, and
      // depth counts nested braces within it.
      if (depth == 0 && !(j > start && text[j - 1] == '=')) {
        ++depth;
        continue;
      }
      if (depth > 0) {
        ++depth;
      } else {
        // An initialiser list is jumped over to its first '}', so its contents never change depth.
        size_t close = text.find('}', i);
        if (close == std::string::npos) break;
        i = close;
      }
    } else if (c == '}') {
      if (depth > 0 && --depth == 0) start = i + 1;
    } else if (c == '#' && depth == 0) {
      while (i < text.size() && text[i] != '\n') ++i;
      start = i + 1;
    } else if (c == ';' && depth == 0) {
      // The statement excludes its ';'. It starts just after the previous ';', '}' closing a body,
      // or preprocessor line.
      f(std::string_view(text).substr(start, i - start));
      start = i + 1;
    }
  }
}

// The names a declaration statement declares ("float a, b[2] : register(c0) = 1" gives
// a and b); none for anything with a parameter list before its initialiser.
std::vector<std::string> DeclaredNames(std::string_view st) {
  std::vector<std::string> names;
  // Without '=', find gives npos, and the head is then the whole statement.
  std::string_view head = st.substr(0, st.find('='));
  if (head.find('(') != std::string_view::npos && head.find(':') == std::string_view::npos) return names;
  size_t piece = 0;
  // i runs up to head.size() inclusive, so the piece after the last comma is handled too.
  for (size_t i = 0; i <= head.size(); ++i) {
    if (i < head.size() && head[i] != ',') continue;
    std::string_view part = head.substr(piece, i - piece);
    // Cutting at ':' or '[' removes a register binding or an array size, so only the type and name
    // words remain.
    part = part.substr(0, part.find_first_of(":["));
    std::vector<std::string> words;
    for (size_t k = 0; k < part.size();) {
      if (IdentStart(part[k])) {
        size_t b = k;
        while (k < part.size() && IdentChar(part[k])) ++k;
        words.emplace_back(part.substr(b, k - b));
      } else {
        ++k;
      }
    }
    // The first piece must hold a type and a name, and its last word is taken. Later pieces take
    // their first word. For example, "float a, b[2]" gives "a" from "float a" and "b" from " b".
    if (piece == 0 ? words.size() >= 2 : !words.empty()) names.push_back(piece == 0 ? words.back() : words.front());
    piece = i + 1;
  }
  return names;
}

}  // namespace

// This uses the same top-level splitting as FindRedeclaredGlobal, so both see the same statements.
std::vector<DeclaredDefault> ReadDeclaredDefaults(std::string_view source) {
  std::vector<DeclaredDefault> out;
  ForEachGlobalStatement(source, [&](std::string_view st) { ReadStatement(st, out); });
  return out;
}

// Names are compared in source order. For "float a; float4 a;" the result is "a", and a source
// with no repeat returns an empty string.
std::string FindRedeclaredGlobal(std::string_view source) {
  std::vector<std::string> seen;
  std::string twice;
  ForEachGlobalStatement(source, [&](std::string_view st) {
    for (std::string& n : DeclaredNames(st)) {
      // Once a duplicate is found, the remaining names and statements add nothing.
      if (!twice.empty()) return;
      if (std::find(seen.begin(), seen.end(), n) != seen.end()) twice = n;
      else seen.push_back(std::move(n));
    }
  });
  return twice;
}

}  // namespace gfx
