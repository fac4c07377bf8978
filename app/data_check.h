// orvane --check: every script compiled (script/check.cpp), then every data file the
// scripts load, loaded by the game's own loaders, with each load message printed as
// "file:line: error: text -- loaded by script:line Command(arguments)". The file and line
// are the data line the message names (a section or a name in it) when one is found in
// the files the load read, else the script line of the load.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// A load command in a script: the OS path of the script, its line, the command and its
// text arguments (quotes taken off).
struct DataLoad {
  std::string script;
  int line = 0;
  std::string command;
  std::vector<std::string> args;
};

// The load commands of a script's text, in line order: one statement a line, so a
// command is found where a line starts with its name and "(".
std::vector<DataLoad> FindDataLoads(std::string_view text, const std::string& script);

// Scripts and data of the game root that is the current directory; the exit code
// (0 when nothing failed).
int CheckGameRoot();
