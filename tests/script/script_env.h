// Shared set-up of the script tests: a scratch game root with the constants, extra
// variable and record files, the API registered once, and collectors for link messages
// and error reports.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "script/script.h"

namespace script_test {

std::vector<std::string>& Links();   // link messages since the last Reset
std::vector<std::string>& Errors();  // error reports since the last Reset
void Reset();
std::string Gbk(std::string_view utf8);
const std::string& Root();  // the scratch game root (native path)

// Compiles text (lines split at '\n') as the file "t.script".
std::unique_ptr<TScript> Compile(std::string_view text);

}  // namespace script_test
