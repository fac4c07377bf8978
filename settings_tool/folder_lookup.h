// The game finds its folders and files whatever their letter case on disk ("Global",
// "global", "SETTINGS.TXT"); the tool must find the same ones.
#pragma once
#include <string>
#include <string_view>

// Path of `name` inside `dir`: the exact name when it exists, otherwise the first entry
// (in byte order of names) equal to it ignoring ASCII case, otherwise `dir/name` as
// written (so a file that is missing gets created under its usual name).
std::string FindNoCase(const std::string& dir, std::string_view name);
