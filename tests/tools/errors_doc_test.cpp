// docs/errors.md is generated from the calls that send the engine's messages: every
// message has its explanation, and the committed file is what the generator prints now.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/game_run.h"

namespace {

std::string Capture(const std::string& command, int& status) {
  std::string out;
  std::FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  status = pclose(p);
  return out;
}

std::string Source() { return std::getenv("ORVANE_SOURCE_DIR"); }

TEST(ErrorsDoc, EveryMessageIsExplained) {
  int status = -1;
  std::string missing = Capture(BuiltProgram("orvane-errors-doc") + " '" + Source() + "' --missing", status);
  EXPECT_EQ(status, 0) << "add these to tools/errors_doc/explanations.txt:\n" << missing;
}

TEST(ErrorsDoc, CommittedFileIsCurrent) {
  int status = -1;
  std::string generated = Capture(BuiltProgram("orvane-errors-doc") + " '" + Source() + "'", status);
  ASSERT_EQ(status, 0);
  std::ifstream in(Source() + "/docs/errors.md", std::ios::binary);
  std::stringstream committed;
  committed << in.rdbuf();
  EXPECT_TRUE(generated == committed.str())
      << "docs/errors.md is stale: run `build/test/bin/orvane-errors-doc . > docs/errors.md`";
}

}  // namespace
