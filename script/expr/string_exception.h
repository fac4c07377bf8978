// CStringException: what the expression and script compilers throw; the script loader
// catches it and shows its text. Never thrown at run time.
#pragma once
#include <exception>
#include <string>
#include <utility>

class CStringException : public std::exception {
 public:
  explicit CStringException(std::string message) : message(std::move(message)) {}
  const char* what() const noexcept override { return message.c_str(); }

  std::string message;  // GBK
};
