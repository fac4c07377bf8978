// Shared part of the world type file fuzz targets: each input is written as one data
// file in a scratch folder and read by one loader. Reports are swallowed; the 3D objects
// "ship", the animations "boom", the stripes "smoke" and the sounds "bang.wav" count as
// loaded so that every branch of the lists is reachable.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/config_file.h"
#include "platform/fs.h"
#include "script/api_register.h"
#include "shell/paths.h"
#include "shell/report.h"
#include "world/data_files.h"
#include "world/data_links.h"

namespace world_fuzz {

inline const std::string& ScratchFolder() {
  static const std::string folder = [] {
    char name[] = "/tmp/orvane_world_fuzz_XXXXXX";
    const char* made = mkdtemp(name);
    std::string path = made ? made : "/tmp";
    paths::SetGameRoot(path);
    report::SetSink([](report::Kind, std::string_view) {});
    world::SetDataFileSink([](std::string_view, std::string_view) {});
    world::SetDataLinks({[](std::string_view n) { return n == "ship"; },
                         [](std::string_view n) { return n == "boom"; },
                         [](std::string_view n) { return n == "smoke"; },
                         [](std::string_view n) { return n == "bang.wav"; }});
    script_api::RegisterCommands();
    script_api::RegisterEngineVariables();
    script_api::RegisterFunctions();
    return path;
  }();
  return folder;
}

// Writes the input as "fuzz.txt", opens it as the loaders do and hands it to load.
template <typename Load>
void ReadAsDataFile(const std::uint8_t* data, std::size_t size, Load&& load) {
  const std::string file = ScratchFolder() + "/fuzz.txt";
  std::FILE* out = platform::OpenFile(file, "wb");
  if (!out) return;
  const bool written = std::fwrite(data, 1, size, out) == size;
  std::fclose(out);
  if (!written) return;
  ConfigFile config = cfg::OpenDataFile(file);
  load(config, std::string("fuzz.txt"));
}

}  // namespace world_fuzz
