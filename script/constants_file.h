// The constants file: named numbers that expressions accept wherever a number stands.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace script {

// Registers the constants defined by lines ("name=value" or "name := value"; section
// headers mean nothing). The first definition of a name wins.
void RegisterConstantLines(const std::vector<std::string>& lines);
void RegisterConstantLine(const std::string& line);
// Makes "$\global" current and reads "Definitions.txt" there, one line at a time (a
// file of millions of blank lines costs no memory).
void ReadConstantsFile();

}  // namespace script
