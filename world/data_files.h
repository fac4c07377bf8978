// What the world's type files (units, formations, weapons, features) share: the directory
// load, the load messages, numbered lists, the "obj3d" visual and the table of types by
// name.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/config_file.h"
#include "platform/ascii.h"
#include "shell/paths.h"

struct TScript;

namespace world {

// A load message: a box captioned with the name of the data file being read (without its
// directory), then the same text over the debug link.
void DataFileMessage(std::string_view caption, std::string_view text);
// Tests: receive every load message with its caption instead; nullptr restores the boxes.
using DataFileSink = void (*)(std::string_view caption, std::string_view text);
DataFileSink SetDataFileSink(DataFileSink sink);

// Reads every entry that the scan of dir with pattern selects (an empty pattern picks
// every entry), in scan order; read gets the open file and its caption (the bare name).
void ForEachDataFile(std::string_view dir, std::string_view pattern,
                     const std::function<void(ConfigFile& file, const std::string& caption)>& read);

// Key word + n, n from 1, with no separator: "weapon" gives "weapon1", "weapon2", ...
std::string ListKey(std::string_view word, int n);
// The values of a numbered list in the current section, up to the first missing or empty.
std::vector<std::string> ReadNameList(const ConfigFile& file, std::string_view word);

// A numbered list of names owned elsewhere: the first name that exists(name) rejects is
// reported as typeName + message + name and ends the list.
std::vector<std::string> ReadKnownNames(const ConfigFile& file, std::string_view word,
                                        const std::function<bool(std::string_view)>& exists,
                                        std::string_view typeName,
                                        std::string_view message, const std::string& caption);

// The "obj3d" key: a 3D object type of that name, else a 2D visual (a billboard type or
// a 2D animation type), else nothing.
enum class VisualKind : std::uint8_t { None = 0, Object3D = 1, Animation2D = 2 };
struct Visual {
  VisualKind kind = VisualKind::None;
  std::string name;  // as read; empty without a visual
};
// False when the name is neither kind: "cant find object:" + name + ":for " + owner + ": " +
// typeName was reported and the caller stops reading the section.
bool ReadVisual(const ConfigFile& file, Visual& out, std::string_view owner, std::string_view typeName,
                const std::string& caption);

// A number read as a float, truncated toward zero; NaN gives 0 and values beyond the
// 32-bit range give its ends.
std::int32_t TruncatedInt(float value);

// Compiles a type's script file, a name relative to the data file's folder (compiling
// moves the current folder, so each call returns there first); an empty name leaves the
// script empty.
void CompileTypeScript(TScript& script, const std::string& dataFolder, const std::string& fileName);

// Types by name, ASCII letter case ignored, the first definition of a name winning; kept
// in load order. Elements never move, so references to them stay valid until Clear.
template <typename T>
class TypeTable {
 public:
  const T* Find(std::string_view name) const {
    auto it = index_.find(ascii::Lower(name));
    return it == index_.end() ? nullptr : types_[it->second].get();
  }
  T* Find(std::string_view name) {
    return const_cast<T*>(static_cast<const TypeTable&>(*this).Find(name));
  }
  // A new empty type of that name, or nullptr if the name is taken.
  T* Add(std::string_view name) {
    auto [it, fresh] = index_.try_emplace(ascii::Lower(name), types_.size());
    if (!fresh) return nullptr;
    types_.push_back(std::make_unique<T>());
    return types_.back().get();
  }
  std::size_t Size() const { return types_.size(); }
  T& At(std::size_t i) { return *types_[i]; }
  const T& At(std::size_t i) const { return *types_[i]; }
  void Clear() {
    index_.clear();
    types_.clear();
  }
  // Clear for a moment when a script of these types may still be running: the types
  // leave the table at once and are freed by FreeRetired.
  void Retire() {
    index_.clear();
    for (auto& t : types_) retired_.push_back(std::move(t));
    types_.clear();
  }
  void FreeRetired() { retired_.clear(); }

 private:
  std::unordered_map<std::string, std::size_t> index_;
  std::vector<std::unique_ptr<T>> types_;
  std::vector<std::unique_ptr<T>> retired_;
};

// Reads every section of a data file just opened as a new type of table, in file order;
// a section whose name is taken is skipped without a message (the first definition
// wins). read(type, folder) gets the type with its name set and its section selected, and
// the data file's folder for CompileTypeScript.
template <typename T, typename Read>
void LoadTypes(TypeTable<T>& table, ConfigFile& file, Read&& read) {
  const std::string folder = paths::CurrentDataDirectory();
  for (const std::string& name : file.SectionNames()) {
    T* type = table.Add(name);
    if (!type) continue;
    type->name = name;
    file.SelectSection(name);
    read(*type, folder);
  }
}

}  // namespace world
