#include "support/env.h"

#include <cstdlib>
#include <list>

void SetEnv(const std::string& name, const std::string& value, bool overwrite) {
  if (!overwrite && std::getenv(name.c_str())) return;
  // One C library keeps the very string putenv was given: it must outlive the process.
  static std::list<std::string> kept;
  kept.push_back(name + "=" + value);
  putenv(kept.back().data());
}
