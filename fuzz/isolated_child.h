// For fuzz targets whose code runs work in a child process (platform/isolate.h: the
// model importer, the shader front end). libFuzzer lives in one process: in the child its
// crash handling must stay quiet (a crash there is the library failing, which the parent
// reports as an error, not a finding), and the coverage the child gathers would be lost.
// So the child hands its edge counters back through a shared page before it ends.
//
//   fuzz::WatchIsolatedChildren();  // first thing in LLVMFuzzerTestOneInput
//   ... code that runs isolated work ...
//   fuzz::TakeChildCoverage();       // after it
#pragma once
#include <elf.h>
#include <link.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/isolate.h"

// The sanitizers' death callback, which libFuzzer takes for itself (absent outside the
// sanitizer builds).
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace fuzz {
namespace child_detail {

struct Coverage {
  std::uint8_t* counters = nullptr;
  std::size_t size = 0;
  std::uint8_t* shared = nullptr;  // the child's counters when it ended, else zeros
};

// libFuzzer's edge counters: the program's section of them, found through its ELF
// section table (naming the section's bounds in code would change how it is registered).
inline bool CounterSection(std::uint8_t*& start, std::size_t& size) {
  std::ifstream exe("/proc/self/exe", std::ios::binary);
  Elf64_Ehdr header{};
  if (!exe.read(reinterpret_cast<char*>(&header), sizeof header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
      header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shentsize != sizeof(Elf64_Shdr) ||
      header.e_shstrndx >= header.e_shnum)
    return false;
  std::vector<Elf64_Shdr> sections(header.e_shnum);
  exe.seekg(static_cast<std::streamoff>(header.e_shoff));
  if (!exe.read(reinterpret_cast<char*>(sections.data()),
                static_cast<std::streamsize>(sections.size() * sizeof(Elf64_Shdr))))
    return false;
  const Elf64_Shdr& names = sections[header.e_shstrndx];
  std::string table(names.sh_size, '\0');
  exe.seekg(static_cast<std::streamoff>(names.sh_offset));
  if (!exe.read(table.data(), static_cast<std::streamsize>(table.size()))) return false;
  ElfW(Addr) bias = 0;
  ::dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* out) {
        *static_cast<ElfW(Addr)*>(out) = info->dlpi_addr;  // the program comes first
        return 1;
      },
      &bias);
  for (const Elf64_Shdr& section : sections)
    if (section.sh_name < table.size() && std::strcmp(table.c_str() + section.sh_name, "__sancov_cntrs") == 0) {
      start = reinterpret_cast<std::uint8_t*>(bias + section.sh_addr);
      size = section.sh_size;
      return size > 0;
    }
  return false;
}

inline Coverage& TheCoverage() {
  static Coverage c = [] {
    Coverage c;
    if (!CounterSection(c.counters, c.size)) return Coverage{};
    void* page = ::mmap(nullptr, c.size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    c.shared = page == MAP_FAILED ? nullptr : static_cast<std::uint8_t*>(page);
    return c;
  }();
  return c;
}

inline void ChildStart() {
  if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(nullptr);
}

inline void ChildEnd() {
  const Coverage& c = TheCoverage();
  if (c.shared) std::memcpy(c.shared, c.counters, c.size);
}

}  // namespace child_detail

inline void WatchIsolatedChildren() {
  static const bool watching = [] {
    child_detail::TheCoverage();  // the shared page exists before the first child
    platform::SetIsolationHooks({child_detail::ChildStart, child_detail::ChildEnd});
    return true;
  }();
  (void)watching;
}

// The child's counters count what the parent had at the fork plus the child's own.
inline void TakeChildCoverage() {
  child_detail::Coverage& c = child_detail::TheCoverage();
  if (!c.shared) return;
  for (std::size_t i = 0; i < c.size; ++i) c.counters[i] = std::max(c.counters[i], c.shared[i]);
  std::memset(c.shared, 0, c.size);
}

}  // namespace fuzz
