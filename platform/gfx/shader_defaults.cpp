// Declared initial values of HLSL global constants, read from the source text: the
// compiled form does not keep them.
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
      // The exponent is taken only when digits follow it. In "1e" the literal is 1, and the 'e' is
      // then skipped as an identifier.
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
      // Reading stops at 16 values, the float count of a 4x4 matrix.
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
  // A '(' before the '=' means a function-like head and the statement is skipped. A colon lets
  // "register(c0)" through.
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
  // A type and a name are both needed, so a bare assignment such as "x = 1" is ignored.
  if (words.size() < 2) return;
  for (const std::string& w : words)
    if (w == "static" || w == "struct" || w == "return" || w == "typedef") return;
  DeclaredDefault d;
  d.name = words.back();
  d.values = Numbers(st.substr(eq + 1));
  // Only declarations whose initialiser contains at least one number are recorded.
  if (!d.values.empty()) out.push_back(std::move(d));
}

}  // namespace

// Comments are blanked first, so braces and semicolons inside them do not count. The text is split
// at ';' outside braces. depth tracks function and struct bodies, and preprocessor lines are
// dropped. For example, "float4 v = {1, 2, 3, 4};" reaches ReadStatement as one statement and
// yields 1, 2, 3, 4.
std::vector<DeclaredDefault> ReadDeclaredDefaults(std::string_view source) {
  std::string text = WithoutComments(source);
  std::vector<DeclaredDefault> out;
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '{') {
      // An initialiser list "= { ... }" stays inside its statement.
      size_t j = i;
      while (j > start && (text[j - 1] == ' ' || text[j - 1] == '\t' || text[j - 1] == '\n' || text[j - 1] == '\r')) --j;
      // A '{' at the top level that does not follow '=' opens a body, and statements inside a body
      // are not read.
      if (depth == 0 && !(j > start && text[j - 1] == '=')) {
        ++depth;
        continue;
      }
      if (depth > 0) ++depth;
      else {
        // An initialiser list is skipped to its first '}', so its commas and any ';' stay inside
        // the one statement.
        size_t close = text.find('}', i);
        if (close == std::string::npos) break;
        i = close;
      }
    } else if (c == '}') {
      // When the body closes, start moves past it, so body text does not prefix the next global
      // statement.
      if (depth > 0 && --depth == 0) start = i + 1;
    } else if (c == '#' && depth == 0) {
      while (i < text.size() && text[i] != '\n') ++i;
      start = i + 1;
    } else if (c == ';' && depth == 0) {
      ReadStatement(std::string_view(text).substr(start, i - start), out);
      start = i + 1;
    }
  }
  return out;
}

}  // namespace gfx
