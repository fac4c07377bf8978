/*
 * Shared helpers for the world's type loaders. ForEachDataFile opens each matching file by full
 * path and hands it to a reader. Numbered lists are read up to the first empty value, and
 * ReadVisual resolves the "obj3d" name through the data links. Load messages go to a message box
 * unless a test has installed a sink with SetDataFileSink.
 */
#include "world/data_files.h"

#include <cstdint>

#include "platform/fs.h"
#include "script/compiler.h"
#include "world/data_links.h"
#include "script/script.h"
#include "shell/paths.h"
#include "shell/report.h"

namespace world {
namespace {
// Null means load messages go to message boxes.
DataFileSink g_sink = nullptr;
}  // namespace

void DataFileMessage(std::string_view caption, std::string_view text) {
  // With a sink set, no box is shown at all.
  if (g_sink) return g_sink(caption, text);
  report::MessageBox(text, caption);
}

DataFileSink SetDataFileSink(DataFileSink sink) {
  DataFileSink previous = g_sink;
  g_sink = sink;
  return previous;
}

void ForEachDataFile(std::string_view dir, std::string_view pattern,
                     const std::function<void(ConfigFile& file, const std::string& caption)>& read) {
  // A folder that does not exist selects nothing (rather than the folder last current).
  std::string where = paths::Resolve(dir);
  // An unresolved path or a failed folder change returns before the scan, so the pattern is never
  // matched against whatever folder happened to be current.
  if (where.empty() || !platform::SetCurrentDirectory(where)) return;
  paths::ChangeDirectory(dir);
  for (const std::string& name : paths::Scan(pattern)) {
    // Opened by full path: a script compiled by the previous file moved the current folder.
    ConfigFile file = cfg::OpenDataFile(where + "/" + name);
    read(file, name);
  }
}

// For example, ListKey("anim", 3) gives "anim3".
std::string ListKey(std::string_view word, int n) {
  std::string key(word);
  key += std::to_string(n);
  return key;
}

std::vector<std::string> ReadNameList(const ConfigFile& file, std::string_view word) {
  std::vector<std::string> names;
  // There is no upper bound: with anim1="a", anim2="b" and anim3 missing the result is {"a","b"},
  // and a gap at anim2 would also hide anim3.
  for (int n = 1;; ++n) {
    std::string value = file.GetString(ListKey(word, n));
    if (value.empty()) return names;
    names.push_back(std::move(value));
  }
}

std::vector<std::string> ReadKnownNames(const ConfigFile& file, std::string_view word,
                                        const std::function<bool(std::string_view)>& exists,
                                        std::string_view typeName,
                                        std::string_view message, const std::string& caption) {
  std::vector<std::string> names = ReadNameList(file, word);
  // Only the first unknown name is reported, and resize(i) drops it along with every name after
  // it: {x, y, z} with y unknown gives one message and {x}.
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (exists(names[i])) continue;
    std::string text(typeName);
    text += message;
    text += names[i];
    DataFileMessage(caption, text);
    names.resize(i);
    break;
  }
  return names;
}

bool ReadVisual(const ConfigFile& file, Visual& out, std::string_view owner, std::string_view typeName,
                const std::string& caption) {
  // Reset first, so both the empty-name return and the failure return leave kind None.
  out = Visual{};
  std::string name = file.GetString("obj3d");
  if (name.empty()) return true;
  // The 3D check comes first, so a name that is also a billboard becomes Object3D.
  if (HasObject3DType(name)) {
    out = {VisualKind::Object3D, std::move(name)};
    return true;
  }
  // A 2D visual is shown by a billboard of that name; a 2D animation name is accepted too.
  if (HasBillboardType(name) || HasAnimationType(name)) {
    out = {VisualKind::Animation2D, std::move(name)};
    return true;
  }
  std::string text = "cant find object:" + name + ":for ";
  text += owner;
  text += ": ";
  text += typeName;
  DataFileMessage(caption, text);
  return false;
}

std::int32_t TruncatedInt(float value) {
  // NaN is the only value not equal to itself.
  if (!(value == value)) return 0;
  // 2147483648.0f is exactly 2^31, where the cast stops being defined; 3.9 gives 3, -3.9 gives -3
  // and 3e10 gives INT32_MAX.
  if (value <= -2147483648.0f) return INT32_MIN;
  if (value >= 2147483648.0f) return INT32_MAX;
  return static_cast<std::int32_t>(value);
}

void CompileTypeScript(TScript& script, const std::string& dataFolder, const std::string& fileName) {
  if (fileName.empty()) return;
  // The name is relative to the data folder, and the previous compile may have left another folder
  // current.
  paths::ChangeDirectory(dataFolder);
  script.name = fileName;
  script::LoadScriptFile(script, fileName);
}

}  // namespace world
