// Readable names for the cases of a parameterised test: gtest accepts only letters,
// digits and '_', and prints an opaque byte dump when a case has no name.
#pragma once
#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

namespace test_support {

// "a - b * c" at index 6 -> "06_a_minus_b_times_c". The index keeps names unique
// when two texts spell the same words.
inline std::string CaseName(std::size_t index, std::string_view text) {
  static constexpr struct { char symbol; const char* word; } kWords[] = {
      {'+', "plus"}, {'-', "minus"}, {'*', "times"}, {'/', "over"}, {'^', "pow"}, {'!', "not"},
      {'<', "lt"},   {'>', "gt"},    {'=', "eq"},    {'&', "and"},  {'|', "or"},  {'.', "dot"}};
  std::string name = (index < 10 ? "0" : "") + std::to_string(index);
  auto add = [&name](std::string_view piece) {
    if (name.back() != '_') name += '_';
    name += piece;
  };
  bool inWord = false;
  for (char ch : text) {
    if (std::isalnum(static_cast<unsigned char>(ch))) {
      if (!inWord) add({});
      name += ch;
      inWord = true;
      continue;
    }
    inWord = false;
    for (const auto& w : kWords)
      if (w.symbol == ch) add(w.word);
  }
  return name;
}

// The name generator for INSTANTIATE_TEST_SUITE_P when a case's text is `Param::*text`.
template <auto Text>
struct NameByText {
  template <class Info>
  std::string operator()(const Info& info) const {
    return CaseName(info.index, info.param.*Text);
  }
};

}  // namespace test_support
